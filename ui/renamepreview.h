#pragma once

#include "poiedits.h"

#include <QAbstractListModel>

// The batch rename's preview as a list model: a line per checked item, made when a view draws it,
// so that a new pattern costs only the lines on screen however many items are checked.
class TRenamePreviewModel : public QAbstractListModel {
    Q_OBJECT
public:
    TRenamePreviewModel(const TCheckList& list, const QString& language, QObject* parent = nullptr);

    const TRenameLines& Lines() const { return lines_; }
    // Shows the lines under `pattern`.
    void setPattern(const QString& pattern);
    // Shows no lines until the next pattern (after an error while the preview was made).
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    TRenameLines lines_;
    QString tooLong_;
    QString pattern_;
    bool shown_ = false;
};
