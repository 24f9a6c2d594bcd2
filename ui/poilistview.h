#pragma once

#include <QListView>
#include <QStyledItemDelegate>

// Draws a list row as its check box, the POI name and, below it in a quieter colour, the identifier.
class TPOIItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// One of the window's two lists: rows of equal height, so a million of them scroll at once.
class TPOIListView : public QListView {
    Q_OBJECT
public:
    explicit TPOIListView(QWidget* parent = nullptr);
};
