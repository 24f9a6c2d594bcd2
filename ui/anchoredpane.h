#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

// A panel whose children keep their designed distances to the edges they are anchored to, as the
// window was designed at a fixed size: a child anchored left and right stretches with the panel, one
// anchored right or bottom moves with that edge. Where a language or a larger font needs more room
// than the design gave, a button, a label or a drop-down of a fixed width grows to its text (a
// drop-down to the width it asks for), away from the edge it is anchored to, and a label grows to its
// font's line height about its row; its neighbours on the row make way, a stretching one by giving up
// width. The panel lays its children out again whenever one of them asks for another size.
class TAnchoredPane : public QWidget {
    Q_OBJECT
public:
    // `designSize`: the panel's size in the design, which the children's places refer to.
    TAnchoredPane(const QSize& designSize, QWidget* parent = nullptr);

    void place(QWidget* child, const QRect& design, Qt::Edges anchors = Qt::LeftEdge | Qt::TopEdge);
    // Lays the children out again, after texts changed.
    void relayout();
    // A placed child's place in the design, and a new one for it.
    QRect Design(const QWidget* child) const;
    void setDesign(const QWidget* child, const QRect& design);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void keepApart(QList<QRect>& places) const;

    struct Placement {
        QWidget* child;
        QRect design;
        Qt::Edges anchors;
    };
    QSize designSize_;
    QList<Placement> placements_;
};
