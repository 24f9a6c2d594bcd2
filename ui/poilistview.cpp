/*
 * Draws each list row as two lines shortened to fit, and shows the full texts in a tooltip when
 * something was cut. paint() and helpEvent() both get their strings from texts(), so a cut is
 * judged by what was drawn, warning sign included. The texts come from the model through its item
 * roles, sizeHint() reserves the height for both lines, and TPOIListView installs the delegate.
 */
#include "poilistview.h"

#include "checklist.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

// Fills `opt` from the index as a side effect, so callers pass a copy of the view's option and go
// on using its font, state and palette.
TPOIItemDelegate::Texts TPOIItemDelegate::texts(QStyleOptionViewItem& opt, const QModelIndex& index) const {
    initStyleOption(&opt, index);
    // A name its code page cannot write is marked; the tooltip says why.
    Texts t{index.data(TCheckList::LosesRole).toBool() ? QStringLiteral("\u26A0 ") + opt.text : opt.text,
            index.data(TCheckList::DetailRole).toString(), 0};
    // With the text gone, the style paints the rest of the row and does not draw the name a second
    // time.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The 4 pixels are the margin of 2 that paint() leaves on either side; change both together,
    // or the tooltip misjudges what is cut.
    t.width = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).width() - 4;
    return t;
}

void TPOIItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    const Texts t = texts(opt, index);
    const QString& name = t.name;
    const QString& detail = t.detail;
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Background, selection, focus frame and check box as the style draws them; the texts ourselves.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, -2, 0);
    const int lineHeight = opt.fontMetrics.height();
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    // The view uses the same painter for other rows, so font and pen must be put back.
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    // Centres the two lines as a block: in a text area 46 high with lines of 18, the name starts 5
    // below its top and the detail 23 below.
    const int top = textRect.top() + (textRect.height() - 2 * lineHeight) / 2;
    const QRect nameRect(textRect.left(), top, textRect.width(), lineHeight);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      opt.fontMetrics.elidedText(name, Qt::ElideRight, textRect.width()));
    // On a selected row the detail keeps the highlight's text colour, as the quieter one is not
    // meant for that background.
    if (!selected)
        painter->setPen(opt.palette.color(group, QPalette::PlaceholderText));
    const QRect detailRect(textRect.left(), top + lineHeight, textRect.width(), lineHeight);
    painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter,
                      opt.fontMetrics.elidedText(detail, Qt::ElideRight, textRect.width()));
    painter->restore();
}

bool TPOIItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    if (event && view && index.isValid() && event->type() == QEvent::ToolTip) {
        QStyleOptionViewItem opt = option;
        const Texts t = texts(opt, index);
        const QFontMetrics& metrics = opt.fontMetrics;
        const bool nameCut = metrics.elidedText(t.name, Qt::ElideRight, t.width) != t.name;
        const bool detailCut = metrics.elidedText(t.detail, Qt::ElideRight, t.width) != t.detail;
        if (nameCut || detailCut) {
            // As rich text, so that a name that looks like markup shows as it is written.
            QStringList lines{index.data(Qt::DisplayRole).toString().toHtmlEscaped()};
            if (detailCut)
                lines << t.detail.toHtmlEscaped();
            // This tooltip takes the place of the model's own, so the model's text is added as a
            // last line.
            if (const QString tip = index.data(Qt::ToolTipRole).toString(); !tip.isEmpty())
                lines << tip.toHtmlEscaped();
            QToolTip::showText(event->globalPos(),
                               QStringLiteral("<p style='white-space:pre'>") + lines.join(QStringLiteral("<br>")) +
                                   QStringLiteral("</p>"),
                               view, view->visualRect(index));
            return true;
        }
    }
    // Nothing was cut, or the event is no tooltip request: the base class shows the model's
    // tooltip as usual.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize TPOIItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize one = QStyledItemDelegate::sizeHint(option, index);
    // The style's height still wins where it is larger, as with a tall check box. A font height of
    // 17 asks for at least 2 * 17 + 6 = 40.
    return QSize(one.width(), std::max(one.height(), 2 * option.fontMetrics.height() + 6));
}

TPOIListView::TPOIListView(QWidget* parent) : QListView(parent) {
    // The view does not own its delegate; the parent passed here deletes it.
    setItemDelegate(new TPOIItemDelegate(this));
    // The view may then take one row's size for all rows, which holds only while sizeHint() gives
    // them the same height.
    setUniformItemSizes(true);
    setAlternatingRowColors(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long texts are shortened to the row's width, so there is nothing to scroll to sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}
