#pragma once

#include "dialogs.h"
#include "langstore.h"
#include "mainstate.h"
#include "windowcommands.h"

#include <QMainWindow>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QSettings;
class TEditPOI;
class TFileMenu;
class TMapDock;
class TPaneSplitter;
class TShellWindows;
class TSidePane;
class TWindowActions;

// The main window: the input pane on the left and the POI pane on the right (TSidePane, one
// description each), the map beside them, and the menus. Every command is a row of the action table
// (windowactions.cpp), which the buttons, menus and keys show; the commands and the state they work
// on live in TMainState and TWindowCommands. The window runs a command, reports any error it
// raised, and then shows the state; it keeps its own geometry and settings.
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
    TMainState& State() { return *state_; }

    // The info and help windows and the version check, which the program provides.
    void setShellWindows(TShellWindows* shell) { commands_->Shell = shell; }

    // The design's minimum window and both panes' minimum widths, kept on every resize and whatever
    // the map does.
    static constexpr int minimumWidth = 640;
    static constexpr int minimumHeight = 320;
    static constexpr int minimumPOIPaneWidth = 320;
    // The input pane's least width: what the smallest window leaves beside the POI pane and the
    // splitter's handle.
    static constexpr int splitterHandleWidth = 8;
    static constexpr int minimumInputPaneWidth = minimumWidth - splitterHandleWidth - minimumPOIPaneWidth;
    void FormResize();

    // The open buttons' and the About menu's commands, as the program and its tests start them.
    void bOpenClick() { run([this] { state_->bOpenClick(); }); }
    void bPOIClick() { run([this] { state_->bPOIClick(); }); }
    void ShowInfo() { run([this] { commands_->showInfo(); }); }
    void mNewVersionClick() { run([this] { commands_->checkForNewVersion(); }); }
    // Opens files on a side as its open button does after its dialog (a dropped file, a recent one,
    // or one named on the command line); several are read as one list.
    void OpenDumpFile(const QString& fileName) { OpenDumpFiles({fileName}); }
    void OpenPOIFile(const QString& fileName) { OpenPOIFiles({fileName}); }
    void OpenDumpFiles(const QStringList& files) { run([this, files] { state_->OpenDumpFiles(files); }); }
    void OpenPOIFiles(const QStringList& files) { run([this, files] { state_->AskAndOpenPOIFiles(files); }); }

    // A row's own menu (right click or the menu key) for `row` of the input or the POI list; nullptr
    // for a row that is not there.
    QMenu* RowMenu(bool poiSide, int row);
    // The map's own menu (right click or the menu key) for the place under `position` of the map.
    QMenu* MapMenu(const QPoint& position);
    // Opens a web address in the system's browser; tests put their own in its place.
    static inline std::function<bool(const QUrl&)>& OpenUrl = TWindowCommands::OpenUrl;
    TMapDock* MapDock() const { return mapDock_; }
    // Runs a command as the actions do: its error reported, then the state shown.
    void RunCommand(const std::function<void()>& command) { run(command); }
    // The File menu; with settings (kept by the caller), the window keeps what it remembers there.
    TFileMenu* FileMenu() const { return fileMenu_; }
    void UseSettings(QSettings* settings);
    // Shows the window in another language at once ("de", "en", "fr"; empty: the system's).
    void SwitchLanguage(const QString& code);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildPanes();
    void connectPane(TSidePane* pane, TSide& side, void (TMainState::*codePage)(int));
    void buildMenus();
    void buildMap();
    void connectMap();
    void run(const std::function<void()>& command);
    void ShowState();
    void showHistory();
    void applyLanguage();

    std::unique_ptr<TMessages> ownMessages_;
    std::unique_ptr<TFileChooser> ownFiles_;
    TMessages* messages_;
    std::unique_ptr<TMainState> state_;
    std::unique_ptr<TWindowCommands> commands_;
    TWindowActions* actions_ = nullptr;
    TPaneSplitter* splitter_ = nullptr;
    std::array<TSidePane*, 2> panes_{}; // input, POI
    QMenu* mEdit_ = nullptr;
    QMenu* mView_ = nullptr;
    QMenu* mAbout_ = nullptr;
    TMapDock* mapDock_ = nullptr;
    int shownGenerations_[2] = {0, 0}; // of both sides, when the map last showed all of their POIs
    bool placed_ = false;
    bool retintQueued_ = false;
    TFileMenu* fileMenu_ = nullptr;
    QMenu* mLanguage_ = nullptr;
};
