/*
 * Serves the rename preview's lines on demand: setPattern stores the pattern and signals the
 * views, and data makes a row's text when asked.
 */
#include "renamepreview.h"

TRenamePreviewModel::TRenamePreviewModel(const TCheckList& list, const QString& language, QObject* parent)
    : QAbstractListModel(parent), lines_(list), tooLong_(NameTooLongText(language)) {}

void TRenamePreviewModel::setPattern(const QString& pattern) {
    pattern_ = pattern;
    // Coming from hidden, the row count changes from 0 to Count(), which needs a reset; otherwise
    // only the texts change.
    if (!shown_) {
        beginResetModel();
        shown_ = true;
        endResetModel();
    } else if (lines_.Count() > 0) {
        emit dataChanged(index(0), index(lines_.Count() - 1), {Qt::DisplayRole, Qt::ToolTipRole});
    }
}

void TRenamePreviewModel::clear() {
    if (!shown_)
        return;
    beginResetModel();
    shown_ = false;
    endResetModel();
}

int TRenamePreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !shown_ ? 0 : lines_.Count();
}

QVariant TRenamePreviewModel::data(const QModelIndex& index, int role) const {
    // While hidden, rowCount() is 0, so this refuses every row.
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return lines_.Line(index.row(), pattern_, tooLong_);
}
