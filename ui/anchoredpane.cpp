#include "anchoredpane.h"

#include <QAbstractButton>

TAnchoredPane::TAnchoredPane(const QSize& designSize, QWidget* parent) : QWidget(parent), designSize_(designSize) {
    resize(designSize);
}

void TAnchoredPane::place(QWidget* child, const QRect& design, Qt::Edges anchors) {
    child->setParent(this);
    placements_.append({child, design, anchors});
    relayout();
}

void TAnchoredPane::relayout() {
    const int dw = width() - designSize_.width();
    const int dh = height() - designSize_.height();
    for (const Placement& p : std::as_const(placements_)) {
        QRect r = p.design;
        const bool left = p.anchors & Qt::LeftEdge;
        const bool right = p.anchors & Qt::RightEdge;
        const bool top = p.anchors & Qt::TopEdge;
        const bool bottom = p.anchors & Qt::BottomEdge;
        if (left && right)
            r.setWidth(std::max(0, r.width() + dw));
        else if (right)
            r.moveLeft(r.left() + dw);
        if (top && bottom)
            r.setHeight(std::max(0, r.height() + dh));
        else if (bottom)
            r.moveTop(r.top() + dh);
        if (auto* button = qobject_cast<QAbstractButton*>(p.child); button && !button->text().isEmpty()) {
            const int needed = button->sizeHint().width();
            if (needed > r.width()) {
                if (right && !left)
                    r.setLeft(r.right() + 1 - needed);
                else
                    r.setWidth(needed);
            }
        }
        p.child->setGeometry(r);
    }
}

QRect TAnchoredPane::Design(const QWidget* child) const {
    for (const Placement& p : placements_)
        if (p.child == child)
            return p.design;
    return {};
}

void TAnchoredPane::setDesign(const QWidget* child, const QRect& design) {
    for (Placement& p : placements_) {
        if (p.child == child && p.design != design) {
            p.design = design;
            relayout();
        }
    }
}

void TAnchoredPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}
