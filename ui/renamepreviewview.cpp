/*
 * Paints a model's rows at one common height, with the vertical scroll bar counting rows and the
 * horizontal one pixels. setModel ties the model's change signals to one handler that marks the
 * line offsets stale, refits the scroll bars and repaints. The offsets are only stored here; the
 * accessibility class computes them and hands them over through keepLineStarts.
 */
#include "renamepreviewview.h"

#include "renamepreviewaccessible.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QPainter>
#include <QScrollBar>

TRenamePreviewView::TRenamePreviewView(QWidget* parent) : QAbstractScrollArea(parent) {
    // A local static is initialised once, so further views do not install the factory again.
    static const bool accessible = [] {
        QAccessible::installFactory(&TRenamePreviewAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void TRenamePreviewView::setModel(QAbstractItemModel* model) {
    // Otherwise the former model would go on invalidating and repainting this view.
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    startsValid_ = false;
    if (model_) {
        const auto changed = [this] {
            startsValid_ = false;
            updateScrollBars();
            viewport()->update();
        };
        connect(model_, &QAbstractItemModel::dataChanged, this, changed);
        connect(model_, &QAbstractItemModel::modelReset, this, changed);
        connect(model_, &QAbstractItemModel::rowsInserted, this, changed);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, changed);
    }
    updateScrollBars();
    viewport()->update();
}

void TRenamePreviewView::keepLineStarts(std::vector<qint64> starts) {
    starts_ = std::move(starts);
    startsValid_ = true;
}

int TRenamePreviewView::lineHeight() const {
    return fontMetrics().height() + 2;
}

int TRenamePreviewView::rows() const {
    return model_ ? model_->rowCount() : 0;
}

int TRenamePreviewView::FirstShown() const {
    return verticalScrollBar()->value();
}

int TRenamePreviewView::LinesShown() const {
    // At least 1, so that a page step still moves when the viewport is lower than a line.
    return std::max(1, viewport()->height() / lineHeight());
}

void TRenamePreviewView::updateScrollBars() {
    const int shown = LinesShown();
    // With 100 rows and room for 20, the top row runs from 0 to 80. This comes before FirstShown()
    // is read below, since a smaller range can pull the value back.
    verticalScrollBar()->setRange(0, std::max(0, rows() - shown));
    verticalScrollBar()->setPageStep(shown);
    verticalScrollBar()->setSingleStep(1);
    // Only the lines on screen are measured; a wider one further down widens the range when shown.
    int widest = 0;
    const int first = FirstShown();
    // One line more than fits, for the one partly visible at the bottom.
    const int end = std::min(rows(), first + shown + 1);
    for (int row = first; row < end; ++row)
        widest = std::max(widest, fontMetrics().horizontalAdvance(model_->index(row, 0).data().toString()));
    horizontalScrollBar()->setRange(0, std::max(0, widest + 8 - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth() * 4);
}

void TRenamePreviewView::paintEvent(QPaintEvent*) {
    if (!model_)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const int height = lineHeight();
    const int first = FirstShown();
    const int end = std::min(rows(), first + LinesShown() + 1);
    const int left = 4 - horizontalScrollBar()->value();
    for (int row = first; row < end; ++row) {
        const QRect line(left, (row - first) * height, std::max(viewport()->width() - left, 0) + 100000, height);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         model_->index(row, 0).data().toString());
    }
}

void TRenamePreviewView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}
