#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QAbstractItemView;
class QMenu;
class QPoint;
class QWidget;
class TEditPOI;
class TLangStore;
class TMainState;
class TMapDock;
class TMessages;
class TShellWindows;
class TSidePane;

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
    };
    explicit TWindowCommands(const TParts& parts) : p_(parts) {}

    // Set once the language is settled (the single-POI dialog), and by the program (its shell).
    TEditPOI* EditPOI = nullptr;
    TShellWindows* Shell = nullptr;
    // Runs a command from outside the table (a row's menu) as the table's are run.
    std::function<void(const std::function<void()>&)> Run;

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

    // A row's own menu for `row` of the input or the POI list (rowmenu.cpp); nullptr for a row that
    // is not there.
    QMenu* RowMenu(bool poiSide, int row);
    void ShowRowMenu(bool poiSide, QAbstractItemView* list, const QPoint& position);
    // Opens a web address in the system's browser; tests put their own in its place.
    static std::function<bool(const QUrl&)> OpenUrl;

private:
    TParts p_;
};
