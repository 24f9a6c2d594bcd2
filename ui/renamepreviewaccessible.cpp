/*
 * Presents the preview's rows to screen readers as one text, with offsets counted over the joined
 * lines. starts() builds a table of line offsets from the model and leaves it with the view, which
 * marks it stale when the model changes. lineAt() searches that table to turn an offset into a
 * row, and the reading, rectangle and scrolling methods build on it.
 */
#include "renamepreviewaccessible.h"

#include "renamepreviewview.h"

#include <QAbstractItemModel>
#include <QScrollBar>
#include <algorithm>

TRenamePreviewAccessible::TRenamePreviewAccessible(TRenamePreviewView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

QAccessibleInterface* TRenamePreviewAccessible::factory(const QString& className, QObject* object) {
    // The static cast checks nothing itself, so class name and widget type are tested first; null
    // leaves other objects to other factories.
    if (className == QLatin1StringView("TRenamePreviewView") && object && object->isWidgetType())
        return new TRenamePreviewAccessible(static_cast<TRenamePreviewView*>(object));
    return nullptr;
}

TRenamePreviewView* TRenamePreviewAccessible::view() const {
    return static_cast<TRenamePreviewView*>(widget());
}

void* TRenamePreviewAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast moves the pointer to the text base class; a bare void pointer to this object would
    // not point there.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TRenamePreviewAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.editable = false;
    return s;
}

QString TRenamePreviewAccessible::line(int row) const {
    const QAbstractItemModel* model = view()->model();
    return model->data(model->index(row, 0), Qt::DisplayRole).toString();
}

// The lines are joined by line feeds; the last has none.
const std::vector<qint64>& TRenamePreviewAccessible::starts() const {
    TRenamePreviewView* v = view();
    if (v->lineStartsValid())
        return v->lineStarts();
    std::vector<qint64> starts;
    const QAbstractItemModel* model = v->model();
    const int rows = model ? model->rowCount() : 0;
    starts.reserve(size_t(rows) + 1);
    qint64 at = 0;
    for (int row = 0; row < rows; ++row) {
        starts.push_back(at);
        // Lines "ab" and "cde" give the table 0, 3, 6.
        at += line(row).size() + (row + 1 < rows ? 1 : 0);
    }
    // Pushed even without rows, so back() is valid and a table of one entry means no lines.
    starts.push_back(at);
    v->keepLineStarts(std::move(starts));
    return v->lineStarts();
}

int TRenamePreviewAccessible::characterCount() const {
    return int(std::min<qint64>(starts().back(), std::numeric_limits<int>::max()));
}

int TRenamePreviewAccessible::lineAt(int offset) const {
    const std::vector<qint64>& s = starts();
    if (s.size() <= 1)
        return -1;
    // The total is left out of the search, so an offset at the very end of the text still falls in
    // the last line. With the table 0, 3, 6, offset 2 (the line feed) gives row 0 and offset 6
    // gives row 1.
    const auto it = std::upper_bound(s.begin(), s.end() - 1, qint64(offset));
    return std::max(0, int(it - s.begin()) - 1);
}

QString TRenamePreviewAccessible::text(int startOffset, int endOffset) const {
    const std::vector<qint64>& s = starts();
    startOffset = std::max(0, startOffset);
    endOffset = int(std::min<qint64>(endOffset, s.back()));
    if (endOffset <= startOffset)
        return {};
    QString out;
    const int rows = int(s.size()) - 1;
    // Offsets 1 to 4 of "ab" and "cde" take "b" and the line feed from row 0, then "c" from row 1.
    for (int row = lineAt(startOffset); row >= 0 && row < rows && s[size_t(row)] < endOffset; ++row) {
        QString l = line(row);
        if (row + 1 < rows)
            l += u'\n';
        const qint64 from = std::max<qint64>(startOffset - s[size_t(row)], 0);
        const qint64 to = std::min<qint64>(endOffset - s[size_t(row)], l.size());
        out += l.mid(from, to - from);
    }
    return out;
}

QString TRenamePreviewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    const int row = lineAt(offset);
    if (row < 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    // The end is the next line's start, so a line includes its line feed; for the last row it is
    // the total.
    const std::vector<qint64>& s = starts();
    *startOffset = int(s[size_t(row)]);
    *endOffset = int(s[size_t(row) + 1]);
    return text(*startOffset, *endOffset);
}

void TRenamePreviewAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

QRect TRenamePreviewAccessible::characterRect(int offset) const {
    const int row = lineAt(offset);
    const int shownRow = row - view()->FirstShown();
    if (row < 0 || shownRow < 0 || shownRow >= view()->LinesShown())
        return {};
    // Must equal the view's private lineHeight(), or the rectangles drift from the painted rows.
    const int height = view()->fontMetrics().height() + 2;
    const QRect local(0, shownRow * height, view()->viewport()->width(), height);
    return QRect(view()->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int TRenamePreviewAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = view()->viewport()->mapFromGlobal(point);
    const int height = view()->fontMetrics().height() + 2;
    const int row = view()->FirstShown() + local.y() / height;
    const std::vector<qint64>& s = starts();
    // A negative y needs its own test: the division rounds towards zero and would count a point
    // just above the viewport as the first row.
    if (local.y() < 0 || row >= int(s.size()) - 1)
        return -1;
    return int(s[size_t(row)]);
}

void TRenamePreviewAccessible::scrollToSubstring(int startIndex, int) {
    const int row = lineAt(startIndex);
    if (row >= 0)
        view()->verticalScrollBar()->setValue(row);
}

QString TRenamePreviewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}
