#include "sidepane.h"

#include "checkedlabel.h"
#include "codepagebox.h"
#include "codepagenames.h"
#include "codepagenote.h"
#include "countlabel.h"
#include "findfield.h"
#include "historytexts.h"
#include "langstore.h"
#include "mainstate.h"
#include "pathlabel.h"
#include "poilistview.h"
#include "sourcetexts.h"
#include "tintedicons.h"
#include "widgetnames.h"

#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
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

constexpr Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
constexpr Qt::Edges rightTop = Qt::RightEdge | Qt::TopEdge;
constexpr Qt::Edges leftBottom = Qt::LeftEdge | Qt::BottomEdge;
constexpr Qt::Edges rightBottom = Qt::RightEdge | Qt::BottomEdge;
constexpr Qt::Edges allEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

struct ButtonRow {
    const char* name;
    const char* text; // design text; nullptr for the icon-only buttons
    const char* icon; // a resource of icons.qrc; the 36-pixel picture serves screens of scale 2
    QRect place;
    Qt::Edges anchors;
    bool toggle;
    const char* accessibleName; // for the icon-only buttons
};

// Both panes' buttons, in the tab order of the layout: open, the two sort toggles, then the rows
// below the list. What each runs is in the action table (windowactions.cpp), by button name.
const ButtonRow dumpButtons[] = {
    {"bOpen", "Open &Dump", "baseline_folder_open_black", {8, 8, buttonWidth, buttonHeight}, leftTop, false, nullptr},
    {"bSortJSONOrder", "Appearance", "baseline_update_black", {88, 40, buttonWidth, buttonHeight}, leftTop, true,
     nullptr},
    {"bSortJSONName", "Name", "baseline_sort_by_alpha_black", {176, 40, buttonWidth, buttonHeight}, leftTop, true,
     nullptr},
    {"bAllJSON", nullptr, "baseline_check_box_black", {8, 416, 22, 22}, leftBottom, false, "Check all"},
    {"bNoneJSON", nullptr, "baseline_check_box_outline_blank_black", {36, 416, 22, 22}, leftBottom, false,
     "Check none"},
    {"bCompare", "Compare", "baseline_compare_arrows_black", {257, 416, buttonWidth, buttonHeight}, rightBottom, false,
     nullptr},
    {"bCopy", "&Copy to POI", "baseline_send_black", {8, 448, buttonWidth, buttonHeight}, leftBottom, false, nullptr},
};
const ButtonRow poiButtons[] = {
    {"bPOI", "Open &POI File", "baseline_folder_open_black", {9, 8, buttonWidth, buttonHeight}, leftTop, false,
     nullptr},
    {"lSortPOIOrder", "Appearance", "baseline_update_black", {96, 40, buttonWidth, buttonHeight}, leftTop, true,
     nullptr},
    {"lSortPOIName", "Name", "baseline_sort_by_alpha_black", {184, 40, buttonWidth, buttonHeight}, leftTop, true,
     nullptr},
    {"bAllPOI", nullptr, "baseline_check_box_black", {9, 416, 22, 22}, leftBottom, false, "Check all"},
    {"bNonePOI", nullptr, "baseline_check_box_outline_blank_black", {37, 416, 22, 22}, leftBottom, false,
     "Check none"},
    {"bClearPOI", "Clear POIs", "baseline_clear_all_black", {97, 416, buttonWidth, buttonHeight}, leftBottom, false,
     nullptr},
    {"bDuplicates", nullptr, "baseline_file_copy_black", {229, 416, 22, 22}, rightBottom, false, "Find duplicates"},
    {"bDelete", "Delete POIs", "baseline_delete_black", {257, 416, buttonWidth, buttonHeight}, rightBottom, false,
     nullptr},
    {"bSave", "Save POIs", "baseline_save_black", {9, 448, buttonWidth, buttonHeight}, leftBottom, false, nullptr},
    // Kept from the design, never shown nor enabled: finding is the find field's.
    {"bSearch", "Search POIs", "baseline_edit_black", {169, 448, buttonWidth, buttonHeight}, rightBottom, false,
     nullptr},
    {"bEditPOI", "Edit POIs", "baseline_edit_black", {257, 448, buttonWidth, buttonHeight}, rightBottom, false,
     nullptr},
};

} // namespace

// What differs between the two panes.
struct TPaneDesign {
    const char* pane;
    std::span<const ButtonRow> buttons; // open, the two sort toggles, then the rows below the list
    const char* path;
    const char* sortLabel;
    int sortLabelLeft;
    const char* count;
    const char* checked;
    const char* find;
    const char* findName;
    const char* codePage;
    const char* codePageName;
    const char* note;
    const char* list;
    const char* listName;
    QAbstractItemView::SelectionMode selection;
};

namespace {

const TPaneDesign designs[] = {
    {"pDump", dumpButtons, "lOpen", "lSortJSON", 8, "lcJSON", "lcJSONChecked", "eFindJSON", "Find in the input list",
     "cbCodePageJSON", "Code page of the input list", "pCodePageNoteJSON", "lvJson", "Input list",
     QAbstractItemView::SingleSelection},
    {"pPOI", poiButtons, "lPOI", "lSortPOI", 16, "lcPOI", "lcPOIChecked", "eFindPOI", "Find in the POI list",
     "cbCodePagePOI", "Code page of the POI list", "pCodePageNotePOI", "lvPOI", "POI list",
     QAbstractItemView::NoSelection},
};

QPushButton* makeButton(TAnchoredPane* pane, const ButtonRow& row) {
    auto* b = Named(new QPushButton(pane), row.name);
    if (row.text)
        b->setText(QString::fromUtf8(row.text));
    b->setProperty(kIconProperty, QString(QStringLiteral(":/icons/") + QLatin1StringView(row.icon)));
    b->setIconSize(QSize(18, 18));
    b->setCheckable(row.toggle);
    if (row.toggle)
        ShowPressedPlainly(b);
    b->setEnabled(false);
    if (row.accessibleName)
        b->setAccessibleName(QString::fromUtf8(row.accessibleName));
    pane->place(b, row.place, row.anchors);
    return b;
}

} // namespace

QSize TSidePane::DesignSize() {
    return paneDesign;
}

TSidePane::TSidePane(Side side, TCheckList& model, QWidget* parent)
    : TAnchoredPane(paneDesign, parent), design_(designs[side]) {
    Named(this, design_.pane);
    setAcceptDrops(true);
    const std::span<const ButtonRow> buttons = design_.buttons;
    QPushButton* open = makeButton(this, buttons[0]);
    open->setEnabled(true);
    path_ = Named(new TPathLabel(this), design_.path);
    place(path_, {96, 8, 241, 17}, leftTop | Qt::RightEdge);
    // Paths are shown as they are, and a long one never widens the window.
    path_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    path_->setMinimumWidth(0);
    auto* sortLabel = Named(new QLabel(QStringLiteral("Sort by:"), this), design_.sortLabel);
    sortLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(sortLabel, {design_.sortLabelLeft, 40, 73, 17}, leftTop);
    byOrder_ = makeButton(this, buttons[1]);
    byName_ = makeButton(this, buttons[2]);
    // The count has a row of its own above the list, as wide as the list, so that a count of any
    // size shows whole beside whatever the sort row holds in any language.
    count_ = Named(new TCountLabel(this), design_.count);
    count_->setText(QStringLiteral("0"));
    place(count_, {8, countTop, 329, findTop - countTop - 1}, leftTop | Qt::RightEdge);
    for (QLabel* l : {path_, count_})
        ExcludeFromTranslation(l); // the program sets these texts itself
    find_ = Named(new TFindField(this), design_.find);
    find_->setAccessibleName(QString::fromUtf8(design_.findName));
    // The find field takes what the code page box beside it leaves.
    place(find_, {8, findTop, 135, 24}, leftTop | Qt::RightEdge);
    connect(find_, &QLineEdit::textChanged, this, &TSidePane::findChanged);
    codePage_ = Named(new TCodePageBox(this), design_.codePage);
    codePage_->setAccessibleName(QString::fromUtf8(design_.codePageName));
    ExcludeFromTranslation(codePage_); // its items are named apart from the tables
    for (int page : ChoosableCodePages())
        codePage_->addItem(CodePageName(page, QStringLiteral("en")), page);
    // The box is as wide as the name it shows in the window's language and font (names are renamed
    // with the language), and the pane grows it to that width.
    codePage_->setToolTip(codePage_->currentText());
    connect(codePage_, &QComboBox::currentTextChanged, codePage_, &QWidget::setToolTip);
    connect(codePage_, &QComboBox::activated, this,
            [this](int index) { emit codePageChosen(codePage_->itemData(index).toInt()); });
    place(codePage_, {147, findTop, 190, 24}, rightTop);
    // The note sits at the top of the list's place, as high as its text needs at the pane's width,
    // and the list takes the rest.
    listArea_ = new QWidget(this);
    auto* stack = new QVBoxLayout(listArea_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    note_ = Named(new TCodePageNote(listArea_), design_.note);
    note_->hide();
    list_ = Named(new TPOIListView(listArea_), design_.list);
    list_->setAccessibleName(QString::fromUtf8(design_.listName));
    list_->setModel(&model);
    list_->setSelectionMode(design_.selection);
    stack->addWidget(note_);
    stack->addWidget(list_, 1);
    place(listArea_, {8, listTop, 329, checkedTop - 2 - listTop}, allEdges);
    checked_ = Named(new TCheckedLabel(model, this), design_.checked);
    place(checked_, {8, checkedTop, 329, 17}, leftBottom | Qt::RightEdge);
    connect(note_, &TCodePageNote::accepted, this, &TSidePane::codePageAccepted);
    connect(note_, &TCodePageNote::dismissed, this, &TSidePane::noteDismissed);
    focusChain_ = {open, byOrder_, byName_, find_, codePage_, list_};
    for (const ButtonRow& row : buttons.subspan(3))
        focusChain_ << makeButton(this, row);
    if (auto* search = findChild<QPushButton*>(QStringLiteral("bSearch")))
        search->setVisible(false);
}

void TSidePane::ChainFocus(QWidget*& previous) {
    for (QWidget* w : focusChain_) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    // Tab goes from the drop-down through the note, when it shows, to the list.
    setTabOrder(codePage_, note_->UseButton());
    setTabOrder(note_->UseButton(), note_->CloseButton());
}

void TSidePane::Show(TSide& side, const QString& language) {
    // A path is shown as text: bytes that are not UTF-8 appear as replacement characters.
    path_->setText(SourceLabelText(side.label, side.sources, language));
    path_->setToolTip(SourceLabelToolTip(side.label, side.sources));
    count_->setText(side.count);
    count_->setToolTip(side.count);
    byOrder_->setChecked(side.orderPressed);
    byName_->setChecked(side.namePressed);
    find_->setPlaceholderText(FindText(language));
    for (int item = 0; item < codePage_->count(); ++item)
        codePage_->setItemText(item, CodePageName(codePage_->itemData(item).toInt(), language));
    codePage_->setCurrentIndex(codePage_->findData(side.list.CodePage()));
    side.list.setLossText(LossMarkText(language));
    checked_->setLanguage(language);
    // The note shows while the list's names suggest a page other than the list's own.
    const int page = side.suggestedCodePage;
    const bool offered = page != 0 && page != side.list.CodePage();
    note_->Offer(offered ? page : 0, language);
    listArea_->layout()->activate(); // the list moves at once, not on the next turn of the event loop
}

void TSidePane::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void TSidePane::dragMoveEvent(QDragMoveEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return event->ignore();
    event->acceptProposedAction();
}

void TSidePane::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return event->ignore();
    event->acceptProposedAction();
    QStringList files;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            files << url.toLocalFile();
    QMetaObject::invokeMethod(this, [this, files] { emit filesDropped(files); }, Qt::QueuedConnection);
}
