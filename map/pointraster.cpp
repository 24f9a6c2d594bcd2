#include "pointraster.h"

#include "mappoints.h"
#include "mapviewport.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr quint8 kCheckedHere = 1, kUncheckedHere = 2;

// Source-over of a premultiplied pixel onto an opaque one, as Qt's own blending does it.
inline QRgb blend(QRgb dst, QRgb src) {
    const uint alpha = 255 - qAlpha(src);
    if (alpha == 255)
        return dst;
    uint rb = (dst & 0xff00ff) * alpha;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint ag = ((dst >> 8) & 0xff00ff) * alpha;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return src + (ag | rb);
}

void stamp(QImage& frame, const QImage& marker, int cx, int cy) {
    const int size = marker.width(), half = size / 2;
    const int x0 = std::max(0, cx - half), y0 = std::max(0, cy - half);
    const int x1 = std::min(frame.width(), cx - half + size), y1 = std::min(frame.height(), cy - half + size);
    uchar* bits = frame.bits();
    const qsizetype stride = frame.bytesPerLine();
    for (int y = y0; y < y1; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(bits + y * stride);
        const auto* src = reinterpret_cast<const QRgb*>(marker.constScanLine(y - (cy - half)));
        for (int x = x0; x < x1; ++x)
            dst[x] = blend(dst[x], src[x - (cx - half)]);
    }
}

QImage drawMarker(qreal ratio, QColor colour, QColor outline, bool filled) {
    const int size = int(std::ceil(11 * ratio)) | 1;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);
    const qreal radius = 3.6 * ratio;
    if (filled) {
        p.setPen(QPen(outline, 1.2 * ratio));
        p.setBrush(colour);
        p.drawEllipse(centre, radius, radius);
    } else {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(outline, 3.6 * ratio));
        p.drawEllipse(centre, radius - 0.4 * ratio, radius - 0.4 * ratio);
        p.setPen(QPen(colour, 1.8 * ratio));
        p.drawEllipse(centre, radius - 0.4 * ratio, radius - 0.4 * ratio);
    }
    return image;
}

} // namespace

const PointRaster::Markers& PointRaster::markers(QColor colour, QColor outline, qreal ratio) {
    for (const Markers& m : markers_)
        if (m.colour == colour.rgba() && m.outline == outline.rgba() && m.ratio == ratio)
            return m;
    Markers& m = markers_[nextMarkers_];
    nextMarkers_ = 1 - nextMarkers_;
    m = {colour.rgba(), outline.rgba(), ratio, drawMarker(ratio, colour, outline, true),
         drawMarker(ratio, colour, outline, false)};
    return m;
}

void PointRaster::draw(QImage& frame, const MapViewport& viewport, const MapPointLayer& layer, QColor colour,
                       QColor outline) {
    const qreal ratio = frame.devicePixelRatio();
    const Markers& marker = markers(colour, outline, ratio);
    // Points just outside the frame still show part of their marker.
    const int margin = marker.filled.width() / 2 + 1;
    const int width = frame.width(), height = frame.height();
    const int gridWidth = width + 2 * margin, gridHeight = height + 2 * margin;
    grid_.assign(size_t(gridWidth) * size_t(gridHeight), 0);
    taken_.clear();

    const double scale = viewport.scale() * ratio;
    const QPointF offset = viewport.toScreen({0, 0}) * ratio + QPointF(margin, margin);
    const double ox = offset.x(), oy = offset.y();
    const QPointF* positions = layer.positions().data();
    const quint8* flags = layer.flags().data();
    const int n = layer.count();
    quint8* grid = grid_.data();
    for (int i = 0; i < n; ++i) {
        const quint8 f = flags[i];
        if (!(f & MapPointLayer::kVisible))
            continue;
        const double x = positions[i].x() * scale + ox, y = positions[i].y() * scale + oy;
        if (!(x >= 0 && y >= 0 && x < gridWidth && y < gridHeight))
            continue;
        const int cell = int(y) * gridWidth + int(x);
        if (!grid[cell])
            taken_.push_back(cell);
        grid[cell] |= (f & MapPointLayer::kChecked) ? kCheckedHere : kUncheckedHere;
    }

    if (taken_.size() <= size_t(kMarkerLimit)) {
        // Hollow first, so that a checked entry on the same spot shows over an unchecked one.
        for (int pass = 0; pass < 2; ++pass)
            for (int cell : taken_) {
                const bool checked = grid[cell] & kCheckedHere;
                if (checked == (pass == 1))
                    stamp(frame, checked ? marker.filled : marker.hollow, cell % gridWidth - margin,
                          cell / gridWidth - margin);
            }
        return;
    }
    const QRgb full = colour.rgb();
    const QRgb pale = qRgb((qRed(full) + 2 * qRed(outline.rgb())) / 3, (qGreen(full) + 2 * qGreen(outline.rgb())) / 3,
                           (qBlue(full) + 2 * qBlue(outline.rgb())) / 3);
    uchar* bits = frame.bits();
    const qsizetype stride = frame.bytesPerLine();
    auto pixel = [&](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(bits + y * stride)[x]; };
    for (int pass = 0; pass < 2; ++pass)
        for (int cell : taken_) {
            const bool checked = grid[cell] & kCheckedHere;
            if (checked != (pass == 1))
                continue;
            const int x = cell % gridWidth - margin, y = cell / gridWidth - margin;
            if (x < 0 || y < 0 || x >= width || y >= height)
                continue;
            const QRgb c = checked ? full : pale;
            pixel(x, y) = c;
            if (x + 1 < width)
                pixel(x + 1, y) = c;
            if (y + 1 < height) {
                pixel(x, y + 1) = c;
                if (x + 1 < width)
                    pixel(x + 1, y + 1) = c;
            }
        }
}
