#include "anchoredpane.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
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

namespace {

constexpr int gap = 4; // between two controls that made way for each other

bool stretches(Qt::Edges anchors) {
    return (anchors & Qt::LeftEdge) && (anchors & Qt::RightEdge);
}

// The width `child` needs for its text: a button's or a plain label's text, what a drop-down asks
// for; 0 for a child that takes the width it is given (a stretching one, an eliding label).
int neededWidth(const QWidget* child, Qt::Edges anchors) {
    if (stretches(anchors))
        return 0;
    if (const auto* button = qobject_cast<const QAbstractButton*>(child))
        return button->text().isEmpty() ? 0 : button->sizeHint().width();
    if (const auto* label = qobject_cast<const QLabel*>(child))
        return label->wordWrap() ? 0 : label->sizeHint().width();
    if (qobject_cast<const QComboBox*>(child))
        return child->sizeHint().width();
    return 0;
}

// The height a label needs for one line of its font: what lies below the baseline (an underscore,
// a descender) shows too.
int neededHeight(const QWidget* child) {
    const auto* label = qobject_cast<const QLabel*>(child);
    if (!label || label->wordWrap())
        return 0;
    const QMargins margins = label->contentsMargins();
    return label->fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * label->frameWidth();
}

} // namespace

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
        if (const int needed = neededWidth(p.child, p.anchors); needed > r.width()) {
            if (right && !left)
                r.setLeft(r.right() + 1 - needed);
            else
                r.setWidth(needed);
        }
        if (const int needed = neededHeight(p.child); needed > r.height()) {
            // About the design's row, so that the label stays level with its neighbours.
            r.setTop(std::max(0, r.top() - (needed - r.height()) / 2));
            r.setHeight(needed);
        }
        places.append(r);
    }
    keepApart(places);
    for (qsizetype i = 0; i < placements_.size(); ++i)
        placements_[i].child->setGeometry(places[i]);
}

// Controls that grew for a language's longer texts or a larger font may reach a neighbour on their
// row (the controls of one design row, left to right). A stretching one gives up width for the
// other first, as far as its own minimum allows; otherwise the left one of the two moves left as far
// as the control before it allows, and the right one moves right for whatever is still missing, so
// that no two controls touch where the pane has room for them.
void TAnchoredPane::keepApart(QList<QRect>& places) const {
    std::vector<qsizetype> controls;
    for (qsizetype i = 0; i < placements_.size(); ++i) {
        const Placement& p = placements_[i];
        const bool fills = (p.anchors & Qt::TopEdge) && (p.anchors & Qt::BottomEdge);
        if (!fills && !p.child->isHidden())
            controls.push_back(i);
    }
    const auto row = [this](qsizetype i) { return placements_[i].design.top(); };
    std::sort(controls.begin(), controls.end(), [&places, &row](qsizetype a, qsizetype b) {
        return std::pair(row(a), places[a].left()) < std::pair(row(b), places[b].left());
    });
    for (size_t k = 0; k + 1 < controls.size(); ++k) {
        const qsizetype ia = controls[k];
        const qsizetype ib = controls[k + 1];
        if (row(ia) != row(ib))
            continue; // a row of its own
        QRect& a = places[ia];
        QRect& b = places[ib];
        int missing = a.right() + 1 + gap - b.left();
        if (missing <= 0)
            continue;
        if (stretches(placements_[ia].anchors)) {
            const int spare = std::max(0, a.width() - placements_[ia].child->minimumSizeHint().width());
            const int given = std::min(missing, spare);
            a.setRight(a.right() - given);
            missing -= given;
        }
        if (missing > 0 && stretches(placements_[ib].anchors)) {
            const int spare = std::max(0, b.width() - placements_[ib].child->minimumSizeHint().width());
            const int given = std::min(missing, spare);
            b.setLeft(b.left() + given);
            missing -= given;
        }
        if (missing <= 0)
            continue;
        const int floor = k > 0 && row(controls[k - 1]) == row(ia) ? places[controls[k - 1]].right() + 1 + gap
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

// A child whose size hint changed (a new text, another font) asks its parent, which has no layout
// of Qt's to tell, with this event.
bool TAnchoredPane::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}
