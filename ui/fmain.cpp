#include "fmain.h"

#include "historytexts.h"
#include "mapdock.h"
#include "mapview.h"
#include "nativepath.h"
#include "poicommands.h"
#include "reportederrors.h"
#include "sourcefiles.h"

#include "anchoredpane.h"
#include "busycursor.h"
#include "checkedlabel.h"
#include "countlabel.h"
#include "pathlabel.h"
#include "fchangename.h"
#include "filemenu.h"
#include "iconbuttontexts.h"
#include "languagemenu.h"
#include "feditpoi.h"
#include "findfield.h"
#include "poilistview.h"
#include "qtdialogs.h"
#include "qttranslations.h"
#include "saveprogress.h"
#include "shellwindows.h"
#include "showcoordinates.h"
#include "tintedicons.h"
#include "systemlanguage.h"
#include "widgetnames.h"

#include <QAccessible>
#include <QAction>
#include <QFileInfo>
#include <QCloseEvent>
#include <QComboBox>
#include <QMimeData>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <span>

namespace {

// The pane's size in the design; children are placed relative to it.
constexpr QSize paneDesign(345, 480);
constexpr int buttonWidth = 80;
constexpr int buttonHeight = 22;
constexpr int countTop = 68;
constexpr int findTop = 87; // the find field and the code page drop-down
constexpr int listTop = 115;
constexpr int checkedTop = 392; // the number of checked entries, under the list

const char* const iconNames[] = {
    "baseline_check_box_outline_blank_black", "baseline_check_box_black", "baseline_compare_arrows_black",
    "baseline_clear_all_black", "baseline_delete_black", "baseline_file_copy_black", "baseline_save_black",
    "baseline_send_black", "baseline_folder_open_black", "baseline_edit_black", "baseline_update_black",
    "baseline_sort_by_alpha_black", "baseline_help_black", "baseline_info_black", "baseline_fiber_new_black",
};

// Entry `index` of the button icons by its resource name; the 36-pixel picture serves screens of
// scale 2. TintIcons gives the icon its colour.
QString iconResource(int index) {
    return QStringLiteral(":/icons/") + QLatin1StringView(iconNames[index]);
}

constexpr Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
constexpr Qt::Edges rightTop = Qt::RightEdge | Qt::TopEdge;
constexpr Qt::Edges leftBottom = Qt::LeftEdge | Qt::BottomEdge;
constexpr Qt::Edges rightBottom = Qt::RightEdge | Qt::BottomEdge;
constexpr Qt::Edges allEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

struct ButtonRow {
    const char* name;
    const char* text; // design text; nullptr for the icon-only buttons
    int icon;
    QRect place;
    Qt::Edges anchors;
    bool toggle;
    const char* accessibleName; // for the icon-only buttons
};

// Both panes' buttons, in the tab order of the layout.
const ButtonRow dumpButtons[] = {
    {"bOpen", "Open &Dump", 8, {8, 8, buttonWidth, buttonHeight}, leftTop, false, nullptr},
    {"bSortJSONOrder", "Appearance", 10, {88, 40, buttonWidth, buttonHeight}, leftTop, true, nullptr},
    {"bSortJSONName", "Name", 11, {176, 40, buttonWidth, buttonHeight}, leftTop, true, nullptr},
    {"bAllJSON", nullptr, 1, {8, 416, 22, 22}, leftBottom, false, "Check all"},
    {"bNoneJSON", nullptr, 0, {36, 416, 22, 22}, leftBottom, false, "Check none"},
    {"bCompare", "Compare", 2, {257, 416, buttonWidth, buttonHeight}, rightBottom, false, nullptr},
    {"bCopy", "&Copy to POI", 7, {8, 448, buttonWidth, buttonHeight}, leftBottom, false, nullptr},
};
const ButtonRow poiButtons[] = {
    {"bPOI", "Open &POI File", 8, {9, 8, buttonWidth, buttonHeight}, leftTop, false, nullptr},
    {"lSortPOIOrder", "Appearance", 10, {96, 40, buttonWidth, buttonHeight}, leftTop, true, nullptr},
    {"lSortPOIName", "Name", 11, {184, 40, buttonWidth, buttonHeight}, leftTop, true, nullptr},
    {"bAllPOI", nullptr, 1, {9, 416, 22, 22}, leftBottom, false, "Check all"},
    {"bNonePOI", nullptr, 0, {37, 416, 22, 22}, leftBottom, false, "Check none"},
    {"bClearPOI", "Clear POIs", 3, {97, 416, buttonWidth, buttonHeight}, leftBottom, false, nullptr},
    {"bDuplicates", nullptr, 5, {229, 416, 22, 22}, rightBottom, false, "Find duplicates"},
    {"bDelete", "Delete POIs", 4, {257, 416, buttonWidth, buttonHeight}, rightBottom, false, nullptr},
    {"bSave", "Save POIs", 6, {9, 448, buttonWidth, buttonHeight}, leftBottom, false, nullptr},
    {"bSearch", "Search POIs", 9, {169, 448, buttonWidth, buttonHeight}, rightBottom, false, nullptr},
    {"bEditPOI", "Edit POIs", 9, {257, 448, buttonWidth, buttonHeight}, rightBottom, false, nullptr},
};

} // namespace

// What differs between the two panes.
struct TPaneDesign {
    std::span<const ButtonRow> buttons; // open, the two sort toggles, then the rows below the list
    const char* path;
    const char* sortLabel;
    int sortLabelLeft;
    const char* count;
    const char* checked;
    const char* find;
    const char* findName;
    const char* list;
    const char* listName;
    QAbstractItemView::SelectionMode selection;
};

namespace {

const TPaneDesign dumpDesign{dumpButtons, "lOpen", "lSortJSON", 8, "lcJSON", "lcJSONChecked", "eFindJSON", "Find in the input list",
                             "lvJson", "Input list",
                             QAbstractItemView::SingleSelection};
const TPaneDesign poiDesign{poiButtons, "lPOI", "lSortPOI", 16, "lcPOI", "lcPOIChecked", "eFindPOI", "Find in the POI list",
                            "lvPOI", "POI list",
                            QAbstractItemView::NoSelection};

QPushButton* makeButton(TAnchoredPane* pane, const ButtonRow& row) {
    auto* b = Named(new QPushButton(pane), row.name);
    if (row.text)
        b->setText(QString::fromUtf8(row.text));
    b->setProperty(kIconProperty, iconResource(row.icon));
    b->setIconSize(QSize(18, 18));
    b->setCheckable(row.toggle);
    b->setEnabled(false);
    if (row.accessibleName)
        b->setAccessibleName(QString::fromUtf8(row.accessibleName));
    pane->place(b, row.place, row.anchors);
    return b;
}

QLabel* makeLabel(TAnchoredPane* pane, const char* name, const QString& text, const QRect& place, Qt::Edges anchors,
                  Qt::Alignment alignment) {
    auto* l = Named(new QLabel(text, pane), name);
    l->setAlignment(alignment | Qt::AlignVCenter);
    l->setWordWrap(false);
    pane->place(l, place, anchors);
    return l;
}

// The count has a row of its own above the list, as wide as the list, so that a count of any size
// shows whole beside whatever the sort row holds in any language.
QLabel* makeCountLabel(TAnchoredPane* pane, const TPaneDesign& design) {
    auto* l = Named(new TCountLabel(pane), design.count);
    l->setText(QStringLiteral("0"));
    pane->place(l, {8, countTop, 329, findTop - countTop - 1}, leftTop | Qt::RightEdge);
    return l;
}

} // namespace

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
    buildControls();
    buildMenu();
    buildMap();
    buildViewOptions();
    for (QPushButton* toggle : toggles_)
        ShowPressedPlainly(toggle);
    TintIcons(this);
    connectHandlers();
    createKeyboardShortcuts();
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

void TMain::buildControls() {
    auto* pSlider = Named(new QWidget(this), "pSlider");
    setCentralWidget(pSlider);
    auto* fill = new QHBoxLayout(pSlider);
    fill->setContentsMargins(0, 0, 0, 0);
    splitter_ = Named(new QSplitter(Qt::Horizontal, pSlider), "Splitter1");
    fill->addWidget(splitter_);
    splitter_->setHandleWidth(8);
    splitter_->setChildrenCollapsible(false);
    pDump_ = Named(new TAnchoredPane(paneDesign), "pDump");
    pPOI_ = Named(new TAnchoredPane(paneDesign), "pPOI");
    splitter_->addWidget(pDump_);
    splitter_->addWidget(pPOI_);
    // The input pane keeps its width when the window is resized; the POI pane takes the change.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        // Dragging never makes the input pane narrower than 320.
        const QList<int> sizes = splitter_->sizes();
        if (sizes[0] < 320 && sizes[0] + sizes[1] >= 320 + minimumPOIPaneWidth)
            splitter_->setSizes({320, sizes[0] + sizes[1] - 320});
    });

    QWidget* previous = nullptr;
    lvJson_ = buildPane(pDump_, dumpDesign, state_->Dump.list, previous);
    lvPOI_ = buildPane(pPOI_, poiDesign, state_->POI.list, previous);
    makeCodePageNotes();
    if (auto* search = pPOI_->findChild<QPushButton*>(QStringLiteral("bSearch")))
        search->setVisible(false);
}

// Both panes alike: the open button and the file's path, the sort row with the count, the list, and
// the command buttons below it; keyboard focus goes through them in that order.
TPOIListView* TMain::buildPane(TAnchoredPane* pane, const TPaneDesign& design, TCheckList& model,
                               QWidget*& previous) {
    auto remember = [this](QWidget* w) {
        if (const auto control = ControlNamed(w->objectName()))
            controls_[size_t(*control)] = w;
    };
    auto chain = [&previous](QWidget* w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    const std::span<const ButtonRow> buttons = design.buttons;
    QPushButton* open = makeButton(pane, buttons[0]);
    open->setEnabled(true);
    QLabel* path = Named(new TPathLabel(pane), design.path);
    pane->place(path, {96, 8, 241, 17}, leftTop | Qt::RightEdge);
    // Paths are shown as they are, and a long one never widens the window.
    path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    path->setMinimumWidth(0);
    makeLabel(pane, design.sortLabel, QStringLiteral("Sort by:"), {design.sortLabelLeft, 40, 73, 17}, leftTop,
              Qt::AlignRight);
    QPushButton* byOrder = makeButton(pane, buttons[1]);
    QPushButton* byName = makeButton(pane, buttons[2]);
    QLabel* count = makeCountLabel(pane, design);
    const bool input = pane == pDump_;
    labels_[input ? 0 : 1] = path;
    labels_[input ? 2 : 3] = count;
    toggles_[input ? 0 : 2] = byOrder;
    toggles_[input ? 1 : 3] = byName;
    remember(byOrder);
    remember(byName);
    for (QLabel* l : {path, count})
        ExcludeFromTranslation(l); // the program sets these texts itself
    auto* find = Named(new TFindField(pane), design.find);
    find->setAccessibleName(QString::fromUtf8(design.findName));
    // The code page box is wide enough for "Europe occidentale (1252)"; the find field takes what
    // a wider window gives.
    pane->place(find, {8, findTop, 135, 24}, leftTop | Qt::RightEdge);
    QComboBox* codePage = makeCodePageBox(pane, input);
    pane->place(codePage, {147, findTop, 190, 24}, rightTop);
    (input ? eFindJSON_ : eFindPOI_) = find;
    connect(find, &QLineEdit::textChanged, this, [this, input](const QString& text) {
        run([this, input, &text] { input ? state_->eFindJSONChange(text) : state_->eFindPOIChange(text); });
    });
    auto* list = Named(new TPOIListView(pane), design.list);
    list->setAccessibleName(QString::fromUtf8(design.listName));
    list->setModel(&model);
    list->setSelectionMode(design.selection);
    pane->place(list, {8, listTop, 329, checkedTop - 2 - listTop}, allEdges);
    remember(list);
    auto* checked = Named(new TCheckedLabel(model, pane), design.checked);
    pane->place(checked, {8, checkedTop, 329, 17}, leftBottom | Qt::RightEdge);
    checkedLabels_[input ? 0 : 1] = checked;
    for (QWidget* w : {static_cast<QWidget*>(open), static_cast<QWidget*>(byOrder), static_cast<QWidget*>(byName),
                       static_cast<QWidget*>(find), static_cast<QWidget*>(codePage), static_cast<QWidget*>(list)})
        chain(w);
    for (const ButtonRow& row : buttons.subspan(3)) {
        QPushButton* b = makeButton(pane, row);
        remember(b);
        chain(b);
    }
    return list;
}

void TMain::buildMenu() {
    fileMenu_ = new TFileMenu(*this, menuBar()->addMenu(QString())); // the first menu
    mEdit_ = Named(menuBar()->addMenu(EditMenuTitle(MyLang.Language())), "mEdit");
    mEdit_->menuAction()->setObjectName(QStringLiteral("mEditAction"));
    ExcludeFromTranslation(mEdit_->menuAction()); // its title is kept apart from the tables
    mAbout_ = Named(menuBar()->addMenu(QStringLiteral("About")), "mAbout");
    mAbout_->menuAction()->setObjectName(QStringLiteral("mAboutAction"));
    const struct {
        const char* name;
        const char* text;
        int icon;
        void (TMain::*handler)();
    } items[] = {{"mInfo", "Info", 13, &TMain::ShowInfo},
                 {"mHelp", "Help", 12, &TMain::ShowHelp},
                 {"mNewVersion", "Check for New Version", 14, &TMain::mNewVersionClick}};
    for (const auto& item : items) {
        QAction* a = mAbout_->addAction(QString::fromUtf8(item.text));
        a->setProperty(kIconProperty, iconResource(item.icon));
        a->setObjectName(QLatin1StringView(item.name));
        connect(a, &QAction::triggered, this, item.handler);
    }
    buildActions(mEdit_);
    buildPOIRowKeys();
    buildDuplicates();
    auto* language = new QMenu(menuBar());
    menuBar()->insertMenu(mAbout_->menuAction(), language);
    languageMenu_ = new TLanguageMenu(*this, language);
}

// "New POI" in the Edit menu and Insert in the POI list add a POI; Return, F2 or a double click
// edit the POI list's current row.
void TMain::buildPOIRowKeys() {
    auto* add = new QAction(NewPOIText(MyLang.Language()), this);
    add->setObjectName(QStringLiteral("aNewPOI"));
    ExcludeFromTranslation(add); // its text is kept apart from the tables
    mEdit_->addSeparator();
    mEdit_->addAction(add);
    connect(add, &QAction::triggered, this, &TMain::newPOI);
    auto* insert = new QAction(this);
    insert->setObjectName(QStringLiteral("aInsertPOI"));
    insert->setShortcut(QKeySequence(Qt::Key_Insert));
    insert->setShortcutContext(Qt::WidgetShortcut);
    lvPOI_->addAction(insert);
    connect(insert, &QAction::triggered, this, &TMain::newPOI);
    auto* edit = new QAction(this);
    edit->setObjectName(QStringLiteral("aEditPOIRow"));
    edit->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_F2)});
    edit->setShortcutContext(Qt::WidgetShortcut);
    lvPOI_->addAction(edit);
    connect(edit, &QAction::triggered, this, [this] { editPOIRow(lvPOI_->currentIndex().row()); });
    connect(lvPOI_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        editPOIRow(index.row());
    });
}

void TMain::newPOI() {
    if (EditPOI)
        run([this] { state_->NewPOI([this](TPOIFields& fields) { return EditPOI->Edit(fields); }); });
}

// `viewRow` as the list view counts it, among the rows a find filter shows.
void TMain::editPOIRow(int viewRow) {
    if (viewRow < 0 || viewRow >= state_->POI.list.ShownCount())
        return;
    const int row = state_->POI.list.RowOfShown(viewRow);
    if (EditPOI)
        run([this, row] { state_->EditPOIAt(row, [this](TPOIFields& fields) { return EditPOI->Edit(fields); }); });
}

// Every action from the one table: the history's in the Edit menu, each list's keys on its list.
// A list's keys are its own (Qt::WidgetShortcut), so a letter runs the command and goes no further:
// the list's type-ahead search never sees it.
void TMain::buildActions(QMenu* edit) {
    for (const TActionRow& row : ActionTable()) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1StringView(row.name));
        if (row.textKey)
            a->setText(QString::fromUtf8(row.textKey)); // a design text: the table translates it
        else
            ExcludeFromTranslation(a); // the history's texts are set by the window
        const TAction id = row.id;
        connect(a, &QAction::triggered, this, [this, id] {
            if (id == TAction::Find)
                return focusFind();
            run([this, id] { state_->Run(id); });
        });
        actions_[size_t(id)] = a;
        switch (row.scope) {
        case TActionScope::Window: {
            // The platform's own keys for undo, redo and find first, then the table's, which hold
            // where the platform binds none.
            const QKeySequence::StandardKey standard = id == TAction::Undo   ? QKeySequence::Undo
                                                       : id == TAction::Redo ? QKeySequence::Redo
                                                       : id == TAction::Find ? QKeySequence::Find
                                                                             : QKeySequence::UnknownKey;
            QList<QKeySequence> keys = StandardKeys(standard, nullptr);
            for (const char* key : row.keys)
                if (const QKeySequence k(QString::fromLatin1(key), QKeySequence::PortableText); !keys.contains(k))
                    keys << k;
            a->setShortcuts(keys);
            a->setShortcutContext(Qt::WindowShortcut);
            edit->addAction(a);
            break;
        }
        case TActionScope::InputList:
        case TActionScope::POIList:
            a->setShortcutContext(Qt::WidgetShortcut);
            (row.scope == TActionScope::InputList ? lvJson_ : lvPOI_)->addAction(a);
            break;
        }
    }
    updateListKeys();
    connect(&state_->History, &QUndoStack::indexChanged, this, [this] { showHistory(); });
    connect(&state_->History, &QUndoStack::cleanChanged, this, [this] { showHistory(); });
    showHistory();
}

// A list's key counts whatever modifiers are held, as long as a letter stays small; a modifier that
// is a button's mnemonic (Alt+C for "&Copy to POI") stays the button's, so no key means two things.
void TMain::updateListKeys() {
    QList<QKeySequence> mnemonics;
    for (QPushButton* b : findChildren<QPushButton*>())
        if (const QKeySequence m = QKeySequence::mnemonic(b->text()); !m.isEmpty())
            mnemonics << m;
    // The window's own keys (Ctrl+O, Ctrl+S from the File menu) are never also a list's: two
    // bindings of one key would leave Qt with an ambiguous shortcut that runs neither.
    for (const QAction* a : findChildren<QAction*>())
        if (a->shortcutContext() == Qt::WindowShortcut)
            mnemonics << a->shortcuts();
    const Qt::KeyboardModifiers modifierSets[] = {
        Qt::NoModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier,
        Qt::ControlModifier | Qt::AltModifier, Qt::ControlModifier | Qt::MetaModifier,
        Qt::AltModifier | Qt::MetaModifier, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier};
    for (const TActionRow& row : ActionTable()) {
        if (row.scope == TActionScope::Window)
            continue;
        QList<QKeySequence> keys;
        for (const char* key : row.keys) {
            const QKeyCombination base = QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText)[0];
            const bool letter = base.key() >= Qt::Key_A && base.key() <= Qt::Key_Z;
            for (Qt::KeyboardModifiers m : modifierSets) {
                for (bool shift : {false, true}) {
                    if (shift && letter)
                        continue; // a capital letter is not the key
                    const QKeySequence k(QKeyCombination(m | (shift ? Qt::ShiftModifier : Qt::NoModifier), base.key()));
                    if (!mnemonics.contains(k))
                        keys << k;
                }
            }
        }
        actions_[size_t(row.id)]->setShortcuts(keys);
    }
}

void TMain::showHistory() {
    const QUndoStack& h = state_->History;
    const QString language = MyLang.Language();
    auto stepText = [&language](const QUndoCommand* c) {
        const auto* step = dynamic_cast<const TPOIStep*>(c);
        return step ? step->Text(language) : QString();
    };
    QAction* undo = actions_[size_t(TAction::Undo)];
    QAction* redo = actions_[size_t(TAction::Redo)];
    undo->setEnabled(h.canUndo());
    redo->setEnabled(h.canRedo());
    undo->setText(UndoText(h.canUndo() ? stepText(h.command(h.index() - 1)) : QString(), language));
    redo->setText(RedoText(h.canRedo() ? stepText(h.command(h.index())) : QString(), language));
    if (mEdit_)
        mEdit_->setTitle(EditMenuTitle(language));
    showFind();
    if (auto* add = findChild<QAction*>(QStringLiteral("aNewPOI")))
        add->setText(NewPOIText(language));
    // The desktop's convention: the file's name first, then the program's; "*" while unsaved.
    const QString& file = state_->POI.label;
    if (!file.isEmpty() && state_->POI.records)
        setWindowTitle(DisplayPath(QFileInfo(file).fileName()) + QStringLiteral("[*] \u2014 Pinmarq"));
    else
        setWindowTitle(state_->POIChanged() ? QStringLiteral("Pinmarq[*]") : QStringLiteral("Pinmarq"));
    setWindowModified(state_->POIChanged());
}

// The map in a dock beside the lists, shown from the View menu (F9); shown at first where the screen
// has room for it, then as the user left it.
void TMain::buildMap() {
    mapDock_ = new TMapDock(*state_, lvJson_, lvPOI_, this);
    addDockWidget(Qt::RightDockWidgetArea, mapDock_);
    mView_ = Named(menuBar()->insertMenu(mAbout_->menuAction(), new QMenu(this))->menu(), "mView");
    mView_->menuAction()->setObjectName(QStringLiteral("mViewAction"));
    ExcludeFromTranslation(mView_->menuAction());
    QAction* show = mapDock_->toggleViewAction();
    show->setObjectName(QStringLiteral("aShowMap"));
    show->setShortcut(QKeySequence(Qt::Key_F9));
    ExcludeFromTranslation(show);
    mView_->addAction(show);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const bool room = screen && screen->availableGeometry().width() >= 1100;
    mapDock_->setVisible(room); // until the settings say how the user left it (UseSettings)
    connect(show, &QAction::triggered, this, [this](bool shown) { // the user's choice, not a closing window
        if (settings_)
            settings_->setValue(QStringLiteral("map/shown"), shown);
        if (shown)
            mapShownByUser();
    });
    for (TPOIListView* list : {lvJson_, lvPOI_}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& position) { showRowMenu(list, position); });
    }
}

void TMain::buildViewOptions() {
    showCoordinates_ = new TShowCoordinates(mView_, {&state_->Dump.list, &state_->POI.list}, [this] {
        state_->Dump.setCount(); // a find text may match more or fewer entries now
        state_->POI.setCount();
        ShowState();
    });
    state_->SaveProgress = [this] { return SaveProgressDialog(this, MyLang.Language()); };
}

void TMain::connectHandlers() {
    const std::pair<const char*, void (TMainState::*)()> handlers[] = {
        {"bOpen", &TMainState::bOpenClick},
        {"bPOI", &TMainState::bPOIClick},
        {"bAllJSON", &TMainState::bAllJSONClick},
        {"bNoneJSON", &TMainState::bNoneJSONClick},
        {"bAllPOI", &TMainState::bAllPOIClick},
        {"bNonePOI", &TMainState::bNonePOIClick},
        {"bCompare", &TMainState::bCompareClick},
        {"bCopy", &TMainState::bCopyClick},
        {"bDelete", &TMainState::bDeleteClick},
        {"bClearPOI", &TMainState::bClearPOIClick},
        {"bSortJSONOrder", &TMainState::bSortJSONOrderClick},
        {"bSortJSONName", &TMainState::bSortJSONNameClick},
        {"lSortPOIOrder", &TMainState::lSortPOIOrderClick},
        {"lSortPOIName", &TMainState::lSortPOINameClick},
    };
    for (const auto& handler : handlers) {
        auto* button = findChild<QPushButton*>(QLatin1StringView(handler.first));
        const auto command = handler.second;
        connect(button, &QPushButton::clicked, this, [this, command] { run(command); });
    }
    connect(static_cast<QPushButton*>(Control(TControl::bSave)), &QPushButton::clicked, this, &TMain::bSaveClick);
    connect(static_cast<QPushButton*>(Control(TControl::bEditPOI)), &QPushButton::clicked, this,
            &TMain::bEditPOIClick);
    connect(static_cast<QPushButton*>(Control(TControl::bDuplicates)), &QPushButton::clicked, this,
            &TMain::bDuplicatesClick);
}

void TMain::createKeyboardShortcuts() {
    // Files dropped on a pane open on its side. The panes take them rather than the lists, which
    // are disabled while their side holds nothing and would then refuse the drop.
    for (QWidget* pane : {static_cast<QWidget*>(pDump_), static_cast<QWidget*>(pPOI_)}) {
        pane->setAcceptDrops(true);
        pane->installEventFilter(this);
    }
}

void TMain::run(void (TMainState::*command)()) {
    run([this, command] { ((*state_).*command)(); });
}

void TMain::run(const std::function<void()>& command) {
    // The busy cursor is gone before an error is reported.
    RunReported(*messages_, [&command] {
        const TBusyCursor busy;
        command();
    });
    ShowState();
}

void TMain::bOpenClick() {
    run(&TMainState::bOpenClick);
}

void TMain::bPOIClick() {
    run(&TMainState::bPOIClick);
}

void TMain::bCopyClick() {
    run(&TMainState::bCopyClick);
}

void TMain::bSaveClick() {
    run([this] { state_->bSaveClick(); });
}

void TMain::bDeleteClick() {
    run(&TMainState::bDeleteClick);
}

void TMain::bEditPOIClick() {
    const TEditChoice choice = state_->EditChoice();
    if (choice == TEditChoice::SinglePOI && EditPOI) {
        run([this] { state_->EditSinglePOI([this](TPOIFields& fields) { return EditPOI->Edit(fields); }); });
    } else if (choice == TEditChoice::Rename) {
        run([this] {
            TChangeName ChangeName(state_->POI.list, MyLang, this, messages_);
            if (ChangeName.exec() == QDialog::Accepted)
                state_->ChangeNames(ChangeName.Pattern());
        });
    }
}

void TMain::ShowInfo() {
    if (shell_)
        run([this] { shell_->ShowInfo({this, VersionString, MyLang, *messages_}); });
}

void TMain::ShowHelp() {
    if (shell_)
        run([this] { shell_->ShowHelp({this, VersionString, MyLang, *messages_}); });
}

void TMain::mNewVersionClick() {
    if (shell_)
        run([this] { shell_->CheckForNewVersion({this, VersionString, MyLang, *messages_}); });
}

void TMain::OpenDumpFile(const QString& fileName) {
    run([this, fileName] { state_->OpenDumpFile(fileName); });
}

void TMain::OpenPOIFile(const QString& fileName) {
    run([this, fileName] { state_->AskAndOpenPOIFile(fileName); });
}

void TMain::OpenDumpFiles(const QStringList& files) {
    run([this, files] { state_->OpenDumpFiles(files); });
}

void TMain::OpenPOIFiles(const QStringList& files) {
    run([this, files] { state_->AskAndOpenPOIFiles(files); });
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

bool TMain::dropFile(QObject* pane, QEvent* event) {
    auto* drop = static_cast<QDropEvent*>(event);
    const QList<QUrl> urls = drop->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    if (event->type() != QEvent::Drop) {
        drop->acceptProposedAction();
        return true;
    }
    drop->acceptProposedAction();
    // Several files dropped together are read as one list, in the order the drag gives them.
    QStringList files;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            files << url.toLocalFile();
    // Opened after the drop has finished, so the source application is not kept waiting by a
    // question or an error message.
    const bool input = pane == pDump_;
    QMetaObject::invokeMethod(
        this, [this, files, input] { input ? OpenDumpFiles(files) : OpenPOIFiles(files); }, Qt::QueuedConnection);
    return true;
}

void TMain::ShowState() {
    for (size_t i = 0; i < ControlCount; ++i)
        if (controls_[i])
            controls_[i]->setEnabled(state_->Enabled(TControl(i)));
    const TMainState& s = *state_;
    // A path is shown as text: bytes that are not UTF-8 appear as replacement characters.
    const QString& language = MyLang.Language();
    const QString texts[] = {SourceLabelText(s.Dump.label, s.Dump.sources, language),
                             SourceLabelText(s.POI.label, s.POI.sources, language), s.Dump.count, s.POI.count};
    const QString tips[] = {SourceLabelToolTip(s.Dump.label, s.Dump.sources),
                            SourceLabelToolTip(s.POI.label, s.POI.sources), s.Dump.count, s.POI.count};
    for (size_t i = 0; i < labels_.size(); ++i) {
        labels_[i]->setText(texts[i]);
        labels_[i]->setToolTip(tips[i]);
    }
    const bool pressed[] = {s.Dump.orderPressed, s.Dump.namePressed, s.POI.orderPressed, s.POI.namePressed};
    for (size_t i = 0; i < toggles_.size(); ++i)
        toggles_[i]->setChecked(pressed[i]);
    showHistory();
    showDuplicates();
    // A newly opened list shows all its POIs on the map.
    const int generations[2] = {s.Dump.generation, s.POI.generation};
    for (int i = 0; i < 2; ++i) {
        if (generations[i] != shownGenerations_[i]) {
            shownGenerations_[i] = generations[i];
            mapDock_->Map()->fitAll();
        }
    }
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
    languageMenu_->SetFollowsSystem(!language);
    applyLanguage();
    if (!EditPOI)
        EditPOI = new TEditPOI(MyLang, this);
}

// The texts that the translation tables do not set by themselves, in the window's language.
void TMain::applyLanguage() {
    state_->Language = MyLang.Language();
    UseQtTranslations(MyLang.Language());
    fileMenu_->Retranslate(MyLang.Language());
    languageMenu_->Retranslate(MyLang.Language());
    nameIconButtons();
    showDuplicates();
    mAbout_->setTitle(MyLang.Getressource(QStringLiteral("mAbout")));
    const std::pair<const char*, const char*> menuTexts[] = {
        {"mHelp", "mHelp"}, {"mInfo", "mInfo"}, {"mNewVersion", "mCheck"}};
    for (const auto& [name, key] : menuTexts)
        if (auto* a = mAbout_->findChild<QAction*>(QLatin1StringView(name)))
            a->setText(MyLang.Getressource(QLatin1StringView(key)));
    for (auto* pane : {pDump_, pPOI_})
        pane->relayout(); // translated texts may need wider buttons
    updateListKeys(); // the translated buttons' mnemonics
    mapDock_->setLanguage(MyLang.Language());
    mView_->setTitle(ViewMenuTitle(MyLang.Language()));
    mapDock_->toggleViewAction()->setText(ShowMapText(MyLang.Language()));
    showCoordinates_->Retranslate(MyLang.Language());
    for (TCheckedLabel* checked : checkedLabels_)
        checked->setLanguage(MyLang.Language());
    ShowState(); // the path labels may hold texts of our own
}

void TMain::SwitchLanguage(const QString& code) {
    const QString wanted = code.isEmpty() ? SystemLanguage() : code;
    MyLang.SelectLanguage(MyLang.HasTable(wanted) ? wanted : QStringLiteral("en"));
    applyLanguage();
}

// The icon-only buttons say what they do in a tooltip and to screen readers, in the window's language.
void TMain::nameIconButtons() {
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (const QString name = IconButtonName(b->objectName(), MyLang.Language()); !name.isEmpty()) {
            b->setAccessibleName(name);
            b->setToolTip(name);
        }
    }
}

void TMain::UseSettings(QSettings* settings) {
    settings_ = settings;
    if (settings && settings->contains(QStringLiteral("map/shown")))
        mapDock_->setVisible(settings->value(QStringLiteral("map/shown")).toBool());
    fileMenu_->UseSettings(settings);
    languageMenu_->UseSettings(settings);
    showCoordinates_->UseSettings(settings);
    if (auto* chooser = dynamic_cast<TQtFileChooser*>(ownFiles_.get()))
        chooser->setSettings(settings);
}

void TMain::FormResize() {
    const int w = std::max(width(), minimumWidth);
    const int h = std::max(height(), minimumHeight);
    if (w != width() || h != height())
        resize(w, h);
    keepListsRoom();
    const QList<int> sizes = splitter_->sizes();
    if (sizes.size() == 2 && sizes[1] < minimumPOIPaneWidth) {
        // The input pane gives up exactly what the POI pane lacks.
        splitter_->setSizes({sizes[0] + sizes[1] - minimumPOIPaneWidth, minimumPOIPaneWidth});
    }
}

// The map beside the lists takes only what the lists leave: at most the window's width beyond their
// minimum. Where that is less than the map needs, the map goes (its View entry unchecked) rather
// than cover a list; shown again on a window too narrow, the window first grows as far as the
// screen allows.
void TMain::keepListsRoom() {
    if (!mapDock_ || mapDock_->isFloating())
        return;
    const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    const int room = width() - minimumWidth - separator;
    if (mapDock_->isHidden()) {
        mapDock_->setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    if (room < mapDock_->minimumSizeHint().width()) {
        mapDock_->hide();
        return;
    }
    mapDock_->setMaximumWidth(room);
}

void TMain::mapShownByUser() {
    if (mapDock_->isFloating())
        return;
    const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    const int needed = minimumWidth + separator + std::max(mapDock_->minimumSizeHint().width(), 420);
    if (width() < needed) {
        const QScreen* screen = this->screen();
        const int most = screen ? screen->availableGeometry().width() - (frameGeometry().width() - width()) : width();
        resize(std::max(width(), std::min(needed, most)), height());
    }
    keepListsRoom();
}

void TMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!placed_) {
        placed_ = true;
        // The input pane starts at its design width; the splitter knows its own width only now.
        const int total = splitter_->width() - splitter_->handleWidth();
        splitter_->setSizes({paneDesign.width(), std::max(0, total - paneDesign.width())});
        FormResize();
        fileMenu_->RestoreWindow();
        fitToScreen();
    }
}

// The first size and place: within the screen's available area (no larger than it, as far as the
// window's minimum allows), centred on it, and never with the title bar above or left of it.
void TMain::fitToScreen() {
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize decoration = frameGeometry().size() - size();
    const QSize room = (available.size() - decoration).expandedTo(minimumSize());
    if (width() > room.width() || height() > room.height())
        resize(size().boundedTo(room));
    QRect frame = frameGeometry();
    frame.moveCenter(available.center());
    frame.moveLeft(std::max(frame.left(), available.left()));
    frame.moveTop(std::max(frame.top(), available.top()));
    move(frame.topLeft());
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

bool TMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) &&
        (watched == pDump_ || watched == pPOI_))
        return dropFile(watched, event) || QMainWindow::eventFilter(watched, event);
    return QMainWindow::eventFilter(watched, event);
}
