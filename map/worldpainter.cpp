#include "worldpainter.h"

#include "mapcolours.h"
#include "worldoutlines.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// Points closer than this (pixels) to the last one kept add nothing visible: at the world's scale
// most of the 1:50m outline goes, which keeps a frame cheap. Without antialiasing (far out, see
// drawWorld) a step below a pixel and a half changes no pixel worth keeping.
constexpr double kMinStep = 0.7;
constexpr double kMinStepPlain = 1.5;

// Screen position of a world point: world * scale + offset.
struct Placement {
    double scale;
    QPointF offset;
    QPointF toScreen(QPointF world) const { return world * scale + offset; }
};

void project(const WorldShape& shape, const Placement& placement, double minStep, QPolygonF& out) {
    out.clear();
    const double scale = placement.scale;
    const QPointF offset = placement.offset;
    QPointF last;
    const size_t n = shape.points.size();
    for (size_t i = 0; i < n; ++i) {
        const QPointF p = shape.points[i] * scale + offset;
        if (i == 0 || i + 1 == n || qAbs(p.x() - last.x()) + qAbs(p.y() - last.y()) >= minStep) {
            out.append(p);
            last = p;
        }
    }
}

// Sutherland-Hodgman against one edge of the rectangle at a time. Far off-screen vertices would
// otherwise reach the rasteriser at millions of pixels at high zoom.
template <class Inside, class Cut> void clipEdge(const QPolygonF& in, QPolygonF& out, Inside inside, Cut cut) {
    out.clear();
    if (in.isEmpty())
        return;
    QPointF prev = in.last();
    bool prevIn = inside(prev);
    for (const QPointF& p : in) {
        const bool pIn = inside(p);
        if (pIn != prevIn)
            out.append(cut(prev, p));
        if (pIn)
            out.append(p);
        prev = p;
        prevIn = pIn;
    }
}

void clipPolygon(QPolygonF& poly, const QRectF& r, QPolygonF& scratch) {
    auto atX = [](QPointF a, QPointF b, double x) { return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x())); };
    auto atY = [](QPointF a, QPointF b, double y) { return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y); };
    clipEdge(poly, scratch, [&](QPointF p) { return p.x() >= r.left(); }, [&](QPointF a, QPointF b) { return atX(a, b, r.left()); });
    clipEdge(scratch, poly, [&](QPointF p) { return p.x() <= r.right(); }, [&](QPointF a, QPointF b) { return atX(a, b, r.right()); });
    clipEdge(poly, scratch, [&](QPointF p) { return p.y() >= r.top(); }, [&](QPointF a, QPointF b) { return atY(a, b, r.top()); });
    clipEdge(scratch, poly, [&](QPointF p) { return p.y() <= r.bottom(); }, [&](QPointF a, QPointF b) { return atY(a, b, r.bottom()); });
}

// Unlike QRectF::intersects, true also for a rectangle without width or height (a straight line).
bool overlaps(const QRectF& a, const QRectF& b) {
    return a.right() >= b.left() && a.left() <= b.right() && a.bottom() >= b.top() && a.top() <= b.bottom();
}

QRectF screenBounds(const WorldShape& shape, const Placement& placement) {
    return QRectF(placement.toScreen(shape.bounds.topLeft()), placement.toScreen(shape.bounds.bottomRight()));
}

} // namespace

void drawWorld(QPainter& painter, QSizeF size, double scale, QPointF offset, const WorldOutlines& world,
               const MapColours& colours) {
    const Placement viewport{scale, offset};
    const bool smooth = scale >= 256 * 32;
    const double minStep = smooth ? kMinStep : kMinStepPlain;
    const QRectF view(QPointF(0, 0), size);
    const QRectF clip = view.adjusted(-4, -4, 4, 4);
    painter.fillRect(view, colours.water);

    QPainterPath land;
    land.setFillRule(Qt::OddEvenFill);
    QPolygonF poly, scratch;
    for (const WorldShape& ring : world.land) {
        const QRectF bounds = screenBounds(ring, viewport);
        if (!overlaps(bounds, clip) || (bounds.width() < 1 && bounds.height() < 1))
            continue;
        project(ring, viewport, minStep, poly);
        if (!clip.contains(bounds))
            clipPolygon(poly, clip, scratch);
        if (poly.size() >= 3)
            land.addPolygon(poly);
    }
    // Qt's antialiased fill of a path with thousands of rings takes six times as long as the
    // plain one (37 ms for the whole world); the antialiased coast drawn over the plain fill's
    // edge smooths it just as well. Below zoom 5 (a world under 8,000 pixels wide) the coasts
    // in view are so many short segments that smoothing them costs more than the rest of a
    // frame, and shows little at that scale.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.land);
    painter.drawPath(land);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setPen(QPen(colours.coast, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(land);

    QPainterPath borders;
    for (const WorldShape& line : world.borders) {
        if (!overlaps(screenBounds(line, viewport), clip))
            continue;
        project(line, viewport, minStep, poly);
        // Only segments that touch the view, each run of them a subpath.
        bool drawing = false;
        for (qsizetype i = 1; i < poly.size(); ++i) {
            const QPointF a = poly[i - 1], b = poly[i];
            if (std::max(a.x(), b.x()) < clip.left() || std::min(a.x(), b.x()) > clip.right() ||
                std::max(a.y(), b.y()) < clip.top() || std::min(a.y(), b.y()) > clip.bottom()) {
                drawing = false;
                continue;
            }
            if (!drawing)
                borders.moveTo(poly[i - 1]);
            borders.lineTo(poly[i]);
            drawing = true;
        }
    }
    painter.setPen(QPen(colours.border, 0, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(borders);
}
