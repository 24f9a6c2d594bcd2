#include "findfield.h"

#include "fmain.h"
#include "historytexts.h"
#include "langstore.h"

#include "poilistview.h"

#include <QApplication>
#include <QKeyEvent>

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
    const QString text = FindText(MyLang.Language());
    actions_[size_t(TAction::Find)]->setText(text);
    for (TFindField* field : {eFindJSON_, eFindPOI_})
        if (field)
            field->setPlaceholderText(text);
}
