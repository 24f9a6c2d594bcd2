#include "poilistview.h"

#include "checklist.h"

#include <QApplication>
#include <QPainter>

void TPOIItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // A name its code page cannot write is marked; the tooltip says why.
    const QString name = index.data(TCheckList::LosesRole).toBool() ? QStringLiteral("\u26A0 ") + opt.text : opt.text;
    const QString detail = index.data(TCheckList::DetailRole).toString();
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Background, selection, focus frame and check box as the style draws them; the texts ourselves.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, -2, 0);
    const int lineHeight = opt.fontMetrics.height();
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const int top = textRect.top() + (textRect.height() - 2 * lineHeight) / 2;
    const QRect nameRect(textRect.left(), top, textRect.width(), lineHeight);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      opt.fontMetrics.elidedText(name, Qt::ElideRight, textRect.width()));
    if (!selected)
        painter->setPen(opt.palette.color(group, QPalette::PlaceholderText));
    const QRect detailRect(textRect.left(), top + lineHeight, textRect.width(), lineHeight);
    painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter,
                      opt.fontMetrics.elidedText(detail, Qt::ElideRight, textRect.width()));
    painter->restore();
}

QSize TPOIItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize one = QStyledItemDelegate::sizeHint(option, index);
    return QSize(one.width(), std::max(one.height(), 2 * option.fontMetrics.height() + 6));
}

TPOIListView::TPOIListView(QWidget* parent) : QListView(parent) {
    setItemDelegate(new TPOIItemDelegate(this));
    setUniformItemSizes(true);
    setAlternatingRowColors(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}
