/*
 * Keeps the label's text in step with the checked count of a list. The model signals that can
 * change the count all lead to one recount queued on the event loop, while construction and a
 * change of language recount at once.
 */
#include "checkedlabel.h"

#include "checklist.h"
#include "langstore.h"
#include "owntext.h"

#include <QTimer>

QString CheckedCountText(int checked, const QString& language) {
    // Only French tells one from many here: 1 gives "1 coché", 0 and 2 give "0 cochés" and "2
    // cochés".
    const TOwnText text = checked == 1 ? TOwnText{u"%1 ausgewählt", u"%1 checked", u"%1 coché"}
                                       : TOwnText{u"%1 ausgewählt", u"%1 checked", u"%1 cochés"};
    return text.In(language).arg(checked);
}

TCheckedLabel::TCheckedLabel(TCheckList& list, QWidget* parent) : QLabel(parent), list_(&list) {
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
    ExcludeFromTranslation(this); // its text is the program's own
    connect(&list, &QAbstractItemModel::modelReset, this, &TCheckedLabel::recountSoon);
    connect(&list, &QAbstractItemModel::layoutChanged, this, &TCheckedLabel::recountSoon);
    connect(&list, &QAbstractItemModel::dataChanged, this, &TCheckedLabel::recountSoon);
    connect(&list, &QAbstractItemModel::rowsInserted, this, &TCheckedLabel::recountSoon);
    connect(&list, &QAbstractItemModel::rowsRemoved, this, &TCheckedLabel::recountSoon);
    recount();
}

void TCheckedLabel::setLanguage(const QString& language) {
    language_ = language;
    recount();
}

void TCheckedLabel::recountSoon() {
    if (queued_)
        return;
    queued_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the count, so that a change signalled from here on queues a new one.
        queued_ = false;
        recount();
    });
}

void TCheckedLabel::recount() {
    // The pointer turns null when the list is destroyed, and the label then goes empty.
    setText(list_ ? CheckedCountText(list_->CheckedCount(), language_) : QString());
}
