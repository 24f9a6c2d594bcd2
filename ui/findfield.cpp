#include "findfield.h"

#include "fmain.h"
#include "anchoredpane.h"
#include "codepagenote.h"
#include "codepagenames.h"
#include "historytexts.h"
#include "widgetnames.h"
#include "langstore.h"

#include "poilistview.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

TFindField::TFindField(QWidget* parent) : QLineEdit(parent) {
    setClearButtonEnabled(true);
    ExcludeFromTranslation(this); // its placeholder is kept apart from the tables
}

// An empty field lets Escape go on to the window (a dialog's Cancel, for one).
void TFindField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !text().isEmpty()) {
        clear();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Ctrl+F finds in the list that has the focus (or whose field has it), or in the input list.
void TMain::focusFind() {
    const QWidget* focus = QApplication::focusWidget();
    TFindField* field = focus == lvPOI_ || focus == eFindPOI_ ? eFindPOI_ : eFindJSON_;
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
}

void TMain::showFind() {
    const QString language = MyLang.Language();
    const QString text = FindText(language);
    actions_[size_t(TAction::Find)]->setText(text);
    for (TFindField* field : {eFindJSON_, eFindPOI_})
        if (field)
            field->setPlaceholderText(text);
    TSide* sides[] = {&state_->Dump, &state_->POI};
    QComboBox* boxes[] = {cbCodePageJSON_, cbCodePagePOI_};
    for (int i = 0; i < 2; ++i) {
        QComboBox* box = boxes[i];
        if (!box)
            continue;
        for (int item = 0; item < box->count(); ++item)
            box->setItemText(item, CodePageName(box->itemData(item).toInt(), language));
        box->setCurrentIndex(box->findData(sides[i]->list.CodePage()));
        sides[i]->list.setLossText(LossMarkText(language));
    }
    showCodePageNotes();
}

// The list's code page, chosen by the user; a choice goes to the state as a command.
QComboBox* TMain::makeCodePageBox(QWidget* pane, bool input) {
    auto* box = Named(new QComboBox(pane), input ? "cbCodePageJSON" : "cbCodePagePOI");
    box->setAccessibleName(input ? QStringLiteral("Code page of the input list")
                                 : QStringLiteral("Code page of the POI list"));
    ExcludeFromTranslation(box); // its items are named apart from the tables
    for (int page : ChoosableCodePages())
        box->addItem(CodePageName(page, MyLang.Language()), page);
    // The open list is as wide as its longest name, and the closed box says its whole name in a
    // tooltip, for the names longer than the box ("Chinois traditionnel (950)").
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 24);
    box->setToolTip(box->currentText());
    connect(box, &QComboBox::currentTextChanged, box, &QWidget::setToolTip);
    (input ? cbCodePageJSON_ : cbCodePagePOI_) = box;
    connect(box, &QComboBox::activated, this, [this, box, input](int index) {
        const int page = box->itemData(index).toInt();
        (input ? state_->Dump : state_->POI).suggestedCodePage = 0; // the user chose: no more offers
        run([this, page, input] {
            input ? state_->cbCodePageJSONChange(page) : state_->cbCodePagePOIChange(page);
        });
    });
    return box;
}

// Each list's note sits at the top of the list's place, which the list leaves while it shows.
void TMain::makeCodePageNotes() {
    TAnchoredPane* panes[] = {pDump_, pPOI_};
    QWidget* lists[] = {lvJson_, lvPOI_};
    for (int i = 0; i < 2; ++i) {
        const bool input = i == 0;
        auto* note = Named(new TCodePageNote(panes[i]), input ? "pCodePageNoteJSON" : "pCodePageNotePOI");
        listDesigns_[size_t(i)] = panes[i]->Design(lists[i]);
        const QRect list = listDesigns_[size_t(i)];
        panes[i]->place(note, {list.left(), list.top(), list.width(), 26}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
        note->hide();
        codePageNotes_[size_t(i)] = note;
        // Tab goes from the drop-down through the note, when it shows, to the list.
        setTabOrder(input ? cbCodePageJSON_ : cbCodePagePOI_, note->UseButton());
        setTabOrder(note->UseButton(), note->CloseButton());
        connect(note, &TCodePageNote::accepted, this, [this, input](int page) {
            run([this, page, input] { input ? state_->cbCodePageJSONChange(page) : state_->cbCodePagePOIChange(page); });
        });
        connect(note, &TCodePageNote::dismissed, this, [this, input] {
            (input ? state_->Dump : state_->POI).suggestedCodePage = 0;
            showCodePageNotes();
        });
    }
}

// A note shows while its list's names suggest a page other than the list's own.
void TMain::showCodePageNotes() {
    TAnchoredPane* panes[] = {pDump_, pPOI_};
    QWidget* lists[] = {lvJson_, lvPOI_};
    const TSide* sides[] = {&state_->Dump, &state_->POI};
    for (size_t i = 0; i < 2; ++i) {
        TCodePageNote* note = codePageNotes_[i];
        if (!note)
            continue;
        const int page = sides[i]->suggestedCodePage;
        const bool offered = page != 0 && page != sides[i]->list.CodePage();
        note->Offer(offered ? page : 0, MyLang.Language());
        const QRect list = listDesigns_[i];
        panes[i]->setDesign(lists[i], offered ? list.adjusted(0, 28, 0, 0) : list);
    }
}
