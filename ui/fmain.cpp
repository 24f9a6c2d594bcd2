#include "fmain.h"

#include "historytexts.h"
#include "mapdock.h"
#include "mapview.h"
#include "nativepath.h"
#include "poicommands.h"
#include "reportederrors.h"

#include "busycursor.h"
#include "feditpoi.h"
#include "filemenu.h"
#include "iconbuttontexts.h"
#include "languagemenu.h"
#include "panesplitter.h"
#include "poilistview.h"
#include "qtdialogs.h"
#include "qttranslations.h"
#include "readprogress.h"
#include "saveprogress.h"
#include "sidepane.h"
#include "systemlanguage.h"
#include "tintedicons.h"
#include "widgetnames.h"
#include "windowactions.h"
#include "windowplace.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>

static void initResources() {
    Q_INIT_RESOURCE(icons);
}

TMain::TMain(TMessages* messages, TFileChooser* files, QWidget* parent) : QMainWindow(parent) {
    initResources();
    Named(this, "Main");
    setWindowTitle(QStringLiteral("Pinmarq"));
    // System menu, minimise and close; no maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    if (!messages)
        ownMessages_ = std::make_unique<TQtMessages>(MyLang, this);
    if (!files)
        ownFiles_ = std::make_unique<TQtFileChooser>(this);
    messages_ = messages ? messages : ownMessages_.get();
    state_ = std::make_unique<TMainState>(*messages_, files ? *files : *ownFiles_);
    buildPanes();
    buildMap();
    commands_ = std::make_unique<TWindowCommands>(
        TWindowCommands::TParts{this, *state_, *messages_, MyLang, VersionString, panes_[0], panes_[1],
                                mapDock_, [this] { return splitter_->Needed(); }});
    commands_->SwitchLanguage = [this](const QString& code) { SwitchLanguage(code); };
    buildMenus();
    TintIcons(this);
    setMinimumSize(minimumWidth, minimumHeight);
    // The map, where the screen has room for it, beside the design's window.
    resize(698 + (mapDock_->isHidden() ? 0 : 440), 480 + menuBar()->sizeHint().height());
    resizeDocks({mapDock_}, {420}, Qt::Horizontal);
    // Loading the design selects the system language; its table, if there is one, translates the
    // controls' design texts.
    MyLang.SelectLanguage(SystemLanguage());
    MyLang.Attach(this);
}

TMain::~TMain() = default;

void TMain::buildPanes() {
    auto* pSlider = Named(new QWidget(this), "pSlider");
    setCentralWidget(pSlider);
    auto* fill = new QHBoxLayout(pSlider);
    fill->setContentsMargins(0, 0, 0, 0);
    splitter_ = Named(new TPaneSplitter(pSlider), "Splitter1");
    fill->addWidget(splitter_);
    splitter_->setHandleWidth(splitterHandleWidth);
    splitter_->setChildrenCollapsible(false);
    panes_ = {new TSidePane(TSidePane::Input, state_->Dump.list, splitter_),
              new TSidePane(TSidePane::POI, state_->POI.list, splitter_)};
    // Neither list is squeezed below these, by the map's dock or anything else.
    panes_[0]->setMinimumWidth(minimumInputPaneWidth);
    panes_[1]->setMinimumWidth(minimumPOIPaneWidth);
    // The input pane keeps its width when the window is resized; the POI pane takes the change.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        // Dragging never makes the input pane narrower than 320.
        const QList<int> sizes = splitter_->sizes();
        splitter_->keep(sizes[0] < 320 && sizes[0] + sizes[1] >= 320 + minimumPOIPaneWidth ? 320 : sizes[0]);
        FormResize(); // the map may take what the input pane gave up
    });
    QWidget* previous = nullptr;
    for (TSidePane* pane : panes_)
        pane->ChainFocus(previous);
    connectPane(panes_[0], state_->Dump, &TMainState::cbCodePageJSONChange);
    connectPane(panes_[1], state_->POI, &TMainState::cbCodePagePOIChange);
    connect(panes_[0], &TSidePane::filesDropped, this, &TMain::OpenDumpFiles);
    connect(panes_[1], &TSidePane::filesDropped, this, &TMain::OpenPOIFiles);
    connect(panes_[1]->List(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        run([this, index] { commands_->editShownRow(index.row()); });
    });
}

// What the user types, chooses or dismisses in a pane goes to its side of the state.
void TMain::connectPane(TSidePane* pane, TSide& side, void (TMainState::*codePage)(int)) {
    connect(pane, &TSidePane::findChanged, this,
            [this, &side](const QString& text) { run([&side, &text] { side.setFilter(text); }); });
    connect(pane, &TSidePane::codePageChosen, this, [this, &side, codePage](int page) {
        side.suggestedCodePage = 0; // the user chose: no more offers
        run([this, codePage, page] { ((*state_).*codePage)(page); });
    });
    connect(pane, &TSidePane::codePageAccepted, this,
            [this, codePage](int page) { run([this, codePage, page] { ((*state_).*codePage)(page); }); });
    connect(pane, &TSidePane::noteDismissed, this, [this, &side] {
        side.suggestedCodePage = 0;
        ShowState();
    });
    pane->List()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pane->List(), &QWidget::customContextMenuRequested, this, [this, pane](const QPoint& position) {
        actions_->ShowRowMenu(pane == panes_[1], pane->List(), position);
    });
}

// File, Edit, Language, View and About; the table's actions fill them.
void TMain::buildMenus() {
    QMenu* file = menuBar()->addMenu(QString());
    mEdit_ = Named(menuBar()->addMenu(EditMenuTitle(MyLang.Language())), "mEdit");
    mEdit_->menuAction()->setObjectName(QStringLiteral("mEditAction"));
    ExcludeFromTranslation(mEdit_->menuAction()); // its title is kept apart from the tables
    mLanguage_ = Named(menuBar()->addMenu(QString()), "mLanguage");
    mLanguage_->menuAction()->setObjectName(QStringLiteral("mLanguageAction"));
    ExcludeFromTranslation(mLanguage_->menuAction());
    menuBar()->addMenu(mView_);
    mAbout_ = Named(menuBar()->addMenu(QStringLiteral("About")), "mAbout");
    mAbout_->menuAction()->setObjectName(QStringLiteral("mAboutAction"));
    const std::pair<const char*, QMenu*> menus[] = {
        {"mFile", file}, {"mEdit", mEdit_}, {"mView", mView_}, {"mLanguage", mLanguage_}, {"mAbout", mAbout_}};
    const TWindowActions::TPlaces places{
        this, panes_[0]->List(), panes_[1]->List(), mapDock_->Map(),
        [menus](const char* name) {
            for (const auto& [menuName, menu] : menus)
                if (qstrcmp(name, menuName) == 0)
                    return menu;
            return static_cast<QMenu*>(nullptr);
        },
        [this](const char* name) { return qstrcmp(name, "aShowMap") == 0 ? mapDock_->toggleViewAction() : nullptr; }};
    actions_ = new TWindowActions(places, *state_, *commands_, [this](const auto& command) { run(command); });
    connectMap();
    fileMenu_ = new TFileMenu(
        file, actions_->Action("aQuit"),
        [this](const QString& path, bool poiSide) { poiSide ? OpenPOIFile(path) : OpenDumpFile(path); }, this,
        splitter_);
    state_->Opened = [this](const QString& path, bool poiSide) { fileMenu_->Opened(path, poiSide); };
    // Counts and enabled states follow the history wherever it moves.
    connect(&state_->History, &QUndoStack::indexChanged, this, &TMain::ShowState);
    connect(&state_->History, &QUndoStack::cleanChanged, this, &TMain::showHistory);
    showHistory();
}

// The map in a dock beside the lists, shown from the View menu (F9, a row of the action table);
// shown at first where the screen has room for it, then as the user left it.
void TMain::buildMap() {
    mapDock_ = new TMapDock(*state_, panes_[0]->List(), panes_[1]->List(), this);
    addDockWidget(Qt::RightDockWidgetArea, mapDock_);
    mView_ = Named(new QMenu(this), "mView");
    mView_->menuAction()->setObjectName(QStringLiteral("mViewAction"));
    ExcludeFromTranslation(mView_->menuAction());
    const QScreen* screen = QGuiApplication::primaryScreen();
    mapDock_->setVisible(screen && screen->availableGeometry().width() >= 1100); // until the settings say
    state_->SaveProgress = [this] { return SaveProgressDialog(this, MyLang.Language()); };
    state_->RunRead = [this](const TMainState::TRead& read) { return ReadBesideWindow(this, MyLang.Language(), read); };
}

// The map's menu, and what its gestures ask of the lists: each runs as a command does.
void TMain::connectMap() {
    MapView* map = mapDock_->Map();
    map->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(map, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { actions_->ShowMapMenu(position); });
    connect(map, &MapView::poiMoved, this, [this](int row, qint64 long_, qint64 lat) {
        run([this, row, long_, lat] { commands_->movePOI(row, {long_, lat}); });
    });
    connect(map, &MapView::boxChosen, this, [this](const QRectF& world, bool add) {
        run([this, &world, add] { commands_->checkInMapBox(world, add); });
    });
}

QMenu* TMain::RowMenu(bool poiSide, int row) {
    return actions_->RowMenu(poiSide, row);
}

QMenu* TMain::MapMenu(const QPoint& position) {
    return actions_->MapMenu(position);
}

void TMain::run(const std::function<void()>& command) {
    // The busy cursor is gone before an error is reported.
    RunReported(*messages_, [&command] {
        const TBusyCursor busy;
        command();
    });
    ShowState();
}

void TMain::closeEvent(QCloseEvent* event) {
    bool close = false;
    run([this, &close] {
        state_->Language = MyLang.Language();
        close = state_->CanClose();
    });
    if (!close) {
        event->ignore();
        return;
    }
    state_->History.clear(); // closing ends the history
    fileMenu_->SaveWindow();
    QMainWindow::closeEvent(event);
}

void TMain::ShowState() {
    for (const TControl list : {TControl::lvJson, TControl::lvPOI})
        panes_[list == TControl::lvPOI]->List()->setEnabled(state_->Enabled(list));
    actions_->ShowEnabled();
    panes_[0]->Show(state_->Dump, MyLang.Language());
    panes_[1]->Show(state_->POI, MyLang.Language());
    showHistory();
    // A newly opened list shows all its POIs on the map.
    const int generations[2] = {state_->Dump.generation, state_->POI.generation};
    for (int i = 0; i < 2; ++i) {
        if (generations[i] != shownGenerations_[i]) {
            shownGenerations_[i] = generations[i];
            mapDock_->Map()->fitAll();
        }
    }
}

void TMain::showHistory() {
    const QUndoStack& h = state_->History;
    const QString language = MyLang.Language();
    auto stepText = [&language](const QUndoCommand* c) {
        const auto* step = dynamic_cast<const TPOIStep*>(c);
        return step ? step->Text(language) : QString();
    };
    QAction* undo = actions_->Action("aUndo");
    QAction* redo = actions_->Action("aRedo");
    undo->setEnabled(h.canUndo());
    redo->setEnabled(h.canRedo());
    undo->setText(UndoText(h.canUndo() ? stepText(h.command(h.index() - 1)) : QString(), language));
    redo->setText(RedoText(h.canRedo() ? stepText(h.command(h.index())) : QString(), language));
    // The desktop's convention: the file's name first, then the program's; "*" while unsaved.
    const QString& file = state_->POI.label;
    if (!file.isEmpty() && state_->POI.records)
        setWindowTitle(DisplayPath(QFileInfo(file).fileName()) + QStringLiteral("[*] \u2014 Pinmarq"));
    else
        setWindowTitle(state_->POIChanged() ? QStringLiteral("Pinmarq[*]") : QStringLiteral("Pinmarq"));
    setWindowModified(state_->POIChanged());
}

void TMain::FormCreate(const std::optional<QString>& language, const QString& version) {
    if (language) {
        try {
            MyLang.SelectLanguage(*language);
        } catch (...) {
            // A language that cannot be applied is passed over; English follows below.
        }
    }
    state_->FormCreate();
    if (!MyLang.HasTable(MyLang.Language()))
        MyLang.SelectLanguage(QStringLiteral("en"));
    VersionString = version;
    commands_->FollowsSystemLanguage = !language;
    applyLanguage();
    if (!commands_->EditPOI)
        commands_->EditPOI = new TEditPOI(MyLang, this);
}

// The texts that the translation tables do not set by themselves, in the window's language.
void TMain::applyLanguage() {
    const QString language = MyLang.Language();
    state_->Language = language;
    UseQtTranslations(language);
    fileMenu_->Retranslate(language);
    mLanguage_->setTitle(LanguageMenuTitle(language));
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // The icon-only buttons say what they do in a tooltip and to screen readers.
        if (const QString name = IconButtonName(b->objectName(), language); !name.isEmpty()) {
            b->setAccessibleName(name);
            b->setToolTip(name);
        }
    }
    mAbout_->setTitle(MyLang.Getressource(QStringLiteral("mAbout")));
    mEdit_->setTitle(EditMenuTitle(language));
    for (TSidePane* pane : panes_)
        pane->relayout(); // translated texts may need wider buttons
    mapDock_->setLanguage(language); // before the actions: its title names its toggle until they do
    actions_->Retranslate(language, [this](const QString& key) { return MyLang.Getressource(key); });
    mView_->setTitle(ViewMenuTitle(language));
    ShowState(); // the path labels may hold texts of our own
}

void TMain::SwitchLanguage(const QString& code) {
    const QString wanted = code.isEmpty() ? SystemLanguage() : code;
    MyLang.SelectLanguage(MyLang.HasTable(wanted) ? wanted : QStringLiteral("en"));
    applyLanguage();
}

void TMain::UseSettings(QSettings* settings) {
    commands_->Settings = settings;
    if (settings && settings->contains(QStringLiteral("map/shown")))
        mapDock_->setVisible(settings->value(QStringLiteral("map/shown")).toBool());
    fileMenu_->UseSettings(settings);
    // The coordinates as the user left them: chosen again, as from the View menu.
    if (QAction* coordinates = actions_->Action("aShowCoordinates");
        settings && coordinates->isChecked() != TWindowCommands::CoordinatesKept(*settings))
        coordinates->trigger();
    if (auto* chooser = dynamic_cast<TQtFileChooser*>(ownFiles_.get()))
        chooser->setSettings(settings);
}

void TMain::FormResize() {
    const int w = std::max(width(), minimumWidth);
    const int h = std::max(height(), minimumHeight);
    if (w != width() || h != height())
        resize(w, h);
    if (mapDock_)
        KeepListsRoom(*this, *mapDock_, splitter_->Needed());
    // The map, where it stays beside the lists, leaves them what they need; otherwise they have the
    // window's width, and where that leaves the POI pane less than its minimum, the input pane gives
    // up exactly what it lacks, also once the window is wider again.
    if (!mapDock_ || mapDock_->isHidden() || mapDock_->isFloating())
        splitter_->keep(std::min(splitter_->Kept(), w - splitterHandleWidth - minimumPOIPaneWidth));
}

void TMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!placed_) {
        placed_ = true;
        // The input pane starts at its design width, or at the width the user left it.
        splitter_->keep(TSidePane::DesignSize().width());
        FormResize();
        if (fileMenu_->RestoreWindow())
            splitter_->keep(splitter_->sizes()[0]);
        FitToScreen(*this);
    }
}

void TMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Once every widget has its new palette: the icons take its text colour.
    if (event->type() == QEvent::PaletteChange && !retintQueued_) {
        retintQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                retintQueued_ = false;
                TintIcons(this);
            },
            Qt::QueuedConnection);
    }
}
