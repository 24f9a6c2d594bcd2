#include "findfield.h"

#include "langstore.h"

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
