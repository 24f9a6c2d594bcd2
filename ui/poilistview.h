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
    // A row whose name or second line is cut off shows them whole in its tooltip; any other keeps
    // the model's tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    // The row's texts as drawn: the name (marked when its code page loses characters), the second
    // line, and the width they have.
    struct Texts {
        QString name;
        QString detail;
        int width;
    };
    Texts texts(QStyleOptionViewItem& opt, const QModelIndex& index) const;
};

// One of the window's two lists: rows of equal height, so a million of them scroll at once.
class TPOIListView : public QListView {
    Q_OBJECT
public:
    explicit TPOIListView(QWidget* parent = nullptr);
};
