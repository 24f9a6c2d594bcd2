#pragma once

#include "mappoints.h"

#include <QPointer>
#include <QRectF>
#include <QSettings>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;
class TEditPOI;
class TLangStore;
class TMainState;
class TMapDock;
class TMessages;
class TShellWindows;
class TSidePane;

// A row of the input or the POI list, as the list's model counts it (every entry, whatever a find
// filter shows): the one a row's menu was opened on.
struct TListRow {
    bool poiSide;
    int row;
};

// The window's commands that need more than the state: a dialog between the click and the change,
// the map, the focus, or the program's shell. The action table (windowactions.cpp) names each; the
// window runs them as it runs the state's commands, its busy cursor on and any error reported.
class TWindowCommands {
public:
    struct TParts {
        QWidget* window;
        TMainState& state;
        TMessages& messages;
        TLangStore& lang;
        const QString& version;
        TSidePane* inputPane;
        TSidePane* poiPane;
        TMapDock* map;
        std::function<int()> listsWidth; // the room the lists keep beside the map, as they are now
    };
    explicit TWindowCommands(const TParts& parts) : p_(parts) {}

    // Set once the language is settled (the single-POI dialog), and by the program (its shell).
    TEditPOI* EditPOI = nullptr;
    TShellWindows* Shell = nullptr;
    // The program's settings file, once given: the View menu's and the language menu's choices are
    // kept there for the next start.
    QPointer<QSettings> Settings;
    // Shows the window in another language at once ("de", "en", "fr"; empty: the system's).
    std::function<void(const QString& code)> SwitchLanguage;
    // Whether the window follows the system's language, or one was chosen ("lang=", or the language
    // menu's choice kept from the last run); the check mark goes to "System" only in the first case.
    bool FollowsSystemLanguage = true;
    bool LanguageChosen(const QString& code, const QString& language) const {
        return FollowsSystemLanguage ? code.isEmpty() : code == language;
    }
    // Whether the settings keep the coordinates shown.
    static bool CoordinatesKept(const QSettings& settings);

    void save();
    void saveAs();
    void sendToDevice();
    void quit();
    void undo();
    void redo();
    void find();
    void newPOI();
    void editPOIs();
    void editCurrentPOI();
    // `viewRow` as the list view counts it, among the rows a find filter shows (a double click).
    void editShownRow(int viewRow);
    void editRow(int row);
    void findDuplicates();
    void showInfo();
    void showHelp();
    void checkForNewVersion();
    // The View menu: the map beside the lists (which the dock's own toggle shows or hides; shown
    // again, the window makes room for it), and the coordinates in both lists' second lines. Each
    // choice is kept.
    void showMap(bool shown);
    void showCoordinates(bool shown);
    // The language menu: a language's code, or empty for the system's. The choice is kept.
    void chooseLanguage(const QString& code);
    // A row's menu: the entry on the map and in a web map, its coordinates on the clipboard, and on
    // the POI side editing or deleting that entry alone.
    void rowShowOnMap(TListRow at);
    void rowOpenInWebMap(TListRow at);
    void rowCopyCoordinates(TListRow at);
    void rowEdit(TListRow at);
    void rowDelete(TListRow at);
    // The map's menu: a new POI at the place it was opened on (the edit dialog first, as New POI),
    // and the POIs in view checked, the others unchecked.
    void newPOIHere(MapCoordinate at);
    void checkShownPOIs();
    // What the map's gestures ask for: the POIs in a box drawn on it checked (also keeping the
    // checks of the others with `add`), and a POI of the POI list put where it was dragged.
    void checkInMapBox(const QRectF& world, bool add);
    void movePOI(int row, MapCoordinate to);

    // Opens a web address in the system's browser; tests put their own in its place.
    static std::function<bool(const QUrl&)> OpenUrl;

private:
    TParts p_;
};
