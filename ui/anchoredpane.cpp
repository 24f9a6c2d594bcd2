#include "anchoredpane.h"

#include <QAbstractButton>
#include <algorithm>
#include <vector>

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
    QList<QRect> places;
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
        places.append(r);
    }
    keepButtonsApart(places);
    for (qsizetype i = 0; i < placements_.size(); ++i)
        placements_[i].child->setGeometry(places[i]);
}

// Buttons that grew for a language's longer texts may reach a neighbour on their row: the left one
// of the two then moves left as far as the button before it allows, and the right one moves right
// for whatever is still missing, so that no two buttons touch where the pane has room for them.
void TAnchoredPane::keepButtonsApart(QList<QRect>& places) const {
    constexpr int gap = 4;
    std::vector<qsizetype> buttons;
    for (qsizetype i = 0; i < placements_.size(); ++i)
        if (qobject_cast<QAbstractButton*>(placements_[i].child) && !placements_[i].child->isHidden())
            buttons.push_back(i);
    std::sort(buttons.begin(), buttons.end(), [&places](qsizetype a, qsizetype b) {
        return std::pair(places[a].top(), places[a].left()) < std::pair(places[b].top(), places[b].left());
    });
    for (size_t k = 0; k + 1 < buttons.size(); ++k) {
        QRect& a = places[buttons[k]];
        QRect& b = places[buttons[k + 1]];
        if (a.top() != b.top())
            continue; // a row of its own
        int missing = a.right() + 1 + gap - b.left();
        if (missing <= 0)
            continue;
        const int floor = k > 0 && places[buttons[k - 1]].top() == a.top() ? places[buttons[k - 1]].right() + 1 + gap
                                                                          : std::min(a.left(), gap);
        const int left = std::min(missing, std::max(0, a.left() - floor));
        a.translate(-left, 0);
        missing -= left;
        b.translate(missing, 0);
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
