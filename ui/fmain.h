#pragma once

#include "dialogs.h"
#include "langstore.h"
#include "mainstate.h"

#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <array>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class TCodePageNote;
class TCheckedLabel;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class TAnchoredPane;
struct TPaneDesign;
class TEditPOI;
class TFindField;
class TFileMenu;
class TLanguageMenu;
class QSettings;
class TPOIListView;
class TShellWindows;
class TShowCoordinates;
class TMapDock;

// The main window: the input list on the left, the POI list on the right, each with its open
// button, sort toggles, count and command buttons; the menu with info, help and the version check.
// The commands and the state they work on live in TMainState; the window forwards its events there,
// reports any error a command raises, and then shows the state.
class TMain : public QMainWindow {
    Q_OBJECT
public:
    // Messages and file choosers default to Qt's dialogs; tests pass their own.
    explicit TMain(TMessages* messages = nullptr, TFileChooser* files = nullptr, QWidget* parent = nullptr);
    ~TMain() override;

    // Start-up after the design is loaded: the language from the command line (the last "lang="
    // argument, when there was one), English when that language has no table, the menu texts and
    // the version.
    void FormCreate(const std::optional<QString>& language, const QString& version);

    TLangStore MyLang;
    QString VersionString;
    // The single-POI dialog, made once the language is settled (FormCreate) and kept.
    TEditPOI* EditPOI = nullptr;
    TMainState& State() { return *state_; }
    TMessages& Messages() { return *messages_; }

    // The info and help windows and the version check, which the program provides.
    void setShellWindows(TShellWindows* shell) { shell_ = shell; }

    // The design's minimum window and the POI pane's minimum width, kept on every resize.
    static constexpr int minimumWidth = 640;
    static constexpr int minimumHeight = 320;
    static constexpr int minimumPOIPaneWidth = 320;
    void FormResize();

    // Handlers: run the command, report its error if it raised one, show the state.
    void bOpenClick();
    void bPOIClick();
    void bCopyClick();
    void bSaveClick();
    void bDeleteClick();
    void bEditPOIClick();
    // Finds duplicates through their dialog and checks them (duplicatescommand.cpp).
    void bDuplicatesClick();
    void ShowInfo();
    void ShowHelp();
    void mNewVersionClick();
    // Opens a file on the input side as the open button does after its dialog (a dropped file, or
    // one named on the command line).
    void OpenDumpFile(const QString& fileName);
    // Opens a file on the POI side as the open button does, without the file dialog.
    void OpenPOIFile(const QString& fileName);
    // Several files at once (a drop), read as one list.
    void OpenDumpFiles(const QStringList& files);
    void OpenPOIFiles(const QStringList& files);

    // A row's own menu (right click or the menu key) for `row` of the input or the POI list; nullptr
    // for a row that is not there.
    QMenu* RowMenu(bool poiSide, int row);
    // Opens a web address in the system's browser; tests put their own in its place.
    static std::function<bool(const QUrl&)> OpenUrl;
    TMapDock* MapDock() const { return mapDock_; }
    // Sends the whole POI list to a device through the SendDevice dialog; where it went is said after.
    void SendToDevice();
    // Runs a command as the handlers do: its error reported, then the state shown.
    void RunCommand(const std::function<void()>& command) { run(command); }
    // The File menu; with settings (kept by the caller), the window keeps what it remembers there.
    TFileMenu* FileMenu() const { return fileMenu_; }
    void UseSettings(QSettings* settings);
    // Shows the window in another language at once ("de", "en", "fr"; empty: the system's).
    void SwitchLanguage(const QString& code);

    // The window's own widgets, by the control they are.
    QWidget* Control(TControl control) const { return controls_[size_t(control)]; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    TPOIListView* buildPane(TAnchoredPane* pane, const TPaneDesign& design, TCheckList& model, QWidget*& previous);
    void buildMenu();
    void connectHandlers();
    void createKeyboardShortcuts();
    void buildActions(QMenu* edit);
    void updateListKeys();
    void showHistory();
    void buildMap();
    void showRowMenu(TPOIListView* list, const QPoint& position);
    void run(void (TMainState::*command)());
    void run(const std::function<void()>& command);
    bool dropFile(QObject* pane, QEvent* event);
    void ShowState();
    // The find fields and code page drop-downs (findfield.*).
    void focusFind();
    void showFind();
    QComboBox* makeCodePageBox(QWidget* pane, bool input);
    // The notes that offer the page a list's names suggest (findfield.cpp).
    void makeCodePageNotes();
    void showCodePageNotes();
    void fitToScreen();
    void keepListsRoom();
    void mapShownByUser();
    void buildPOIRowKeys();
    void nameIconButtons();
    void applyLanguage();
    void newPOI();
    void editPOIRow(int row);
    // "Show coordinates" in the View menu, and the progress dialog of long saves.
    void buildViewOptions();
    // The duplicates command's menu entry (duplicatescommand.cpp).
    void buildDuplicates();
    void showDuplicates();

    std::unique_ptr<TMessages> ownMessages_;
    std::unique_ptr<TFileChooser> ownFiles_;
    TMessages* messages_;
    std::unique_ptr<TMainState> state_;
    QSplitter* splitter_ = nullptr;
    TAnchoredPane* pDump_ = nullptr;
    TAnchoredPane* pPOI_ = nullptr;
    TPOIListView* lvJson_ = nullptr;
    TPOIListView* lvPOI_ = nullptr;
    TFindField* eFindJSON_ = nullptr;
    TFindField* eFindPOI_ = nullptr;
    QComboBox* cbCodePageJSON_ = nullptr;
    QComboBox* cbCodePagePOI_ = nullptr;
    std::array<TCodePageNote*, 2> codePageNotes_{}; // input side, POI side
    std::array<QRect, 2> listDesigns_{};            // the lists' places without a note
    std::array<QWidget*, ControlCount> controls_{};
    std::array<QLabel*, 4> labels_{};          // lOpen, lPOI, lcJSON, lcPOI
    std::array<TCheckedLabel*, 2> checkedLabels_{}; // lcJSONChecked, lcPOIChecked
    std::array<QPushButton*, 4> toggles_{};    // bSortJSONOrder, bSortJSONName, lSortPOIOrder, lSortPOIName
    std::array<QAction*, 8> actions_{};        // by TAction
    QMenu* mEdit_ = nullptr;
    QMenu* mView_ = nullptr;
    TMapDock* mapDock_ = nullptr;
    int shownGenerations_[2] = {0, 0}; // of both sides, when the map last showed all of their POIs
    QMenu* mAbout_ = nullptr;
    TShellWindows* shell_ = nullptr;
    bool placed_ = false;
    bool retintQueued_ = false;
    TFileMenu* fileMenu_ = nullptr;
    TLanguageMenu* languageMenu_ = nullptr;
    TShowCoordinates* showCoordinates_ = nullptr;
    QPointer<QSettings> settings_; // the program's one settings file, once given
};
