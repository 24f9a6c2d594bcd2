/*
 * Paints a layer in two stages. The first bins the shown entries into two bit grids that reach
 * beyond the frame by a margin, so entries on one pixel merge. The second walks the set bits and
 * paints either ready-made marker images or plain dots, depending on how many pixels are taken.
 * The grids and the marker images are kept between calls, so repeated drawing with the same
 * colours and pixel ratio needs no QPainter.
 */
#include "pointraster.h"

#include "mappoints.h"
#include "mapviewport.h"

#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Source-over of a premultiplied pixel onto an opaque one, as Qt's own blending does it.
inline QRgb blend(QRgb dst, QRgb src) {
    const uint alpha = 255 - qAlpha(src);
    if (alpha == 255)
        return dst;
    // Two channels are scaled at once, each with 16 bits of room. Adding the product's own high
    // byte and 0x80 before the shift divides by 255 with rounding: 200 * 128 = 25600, plus 100 and
    // 128 is 25828, and shifted by 8 that gives 100.
    uint rb = (dst & 0xff00ff) * alpha;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint ag = ((dst >> 8) & 0xff00ff) * alpha;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return src + (ag | rb);
}

// Only the part of the marker inside the frame is visited. With a 9 pixel marker at cx = 1, the
// frame's columns 0 to 5 take the marker's columns 3 to 8; a marker wholly outside leaves an empty
// range.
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
    // The size is made odd so that the marker has a middle pixel, which stamp puts on the point:
    // ratio 1 gives 9, ratio 2 gives 18 and so 19.
    const int size = int(std::ceil(9 * ratio)) | 1;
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
        // The outline is drawn first with the wider pen; the coloured ring on the same circle then
        // leaves 0.9 * ratio of it showing on either side.
        p.setPen(QPen(outline, 3.6 * ratio));
        p.drawEllipse(centre, radius - 0.4 * ratio, radius - 0.4 * ratio);
        p.setPen(QPen(colour, 1.8 * ratio));
        p.drawEllipse(centre, radius - 0.4 * ratio, radius - 0.4 * ratio);
    }
    return image;
}

} // namespace

// Two slots, replaced in turn, let two colour pairs alternate without redrawing their images. The
// returned reference points into a slot, so it holds only until a later call replaces that slot.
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
    // Rounded up to whole words: a grid 810 pixels wide takes 13.
    const int rowWords = (gridWidth + 63) / 64;
    const size_t words = size_t(rowWords) * size_t(gridHeight);
    checkedBits_.assign(words, 0);
    uncheckedBits_.assign(words, 0);

    const double scale = viewport.scale() * ratio;
    // Where the world's origin falls in the grid, in device pixels. With it, each position needs
    // just one multiplication and one addition per axis.
    const QPointF offset = viewport.toScreen({0, 0}) * ratio + QPointF(margin, margin);
    const double ox = offset.x(), oy = offset.y();
    // Without branches: once part of a cell is out of view, a bounds test would mispredict often.
    // An entry out of view or hidden sets a bit in a word nobody reads.
    quint64 discard = 0;
    quint64* const bits[3] = {uncheckedBits_.data(), checkedBits_.data(), &discard};
    const double right = gridWidth, bottom = gridHeight;
    // The same mapping backwards: the grid's rectangle, margin included, in world units.
    const QRectF world((QPointF(0, 0) - QPointF(ox, oy)) / scale, QSizeF(right, bottom) / scale);
    layer.forRunsIn(world, [&](const WorldPoint* positions, const quint8* flags, int n) {
        for (int i = 0; i < n; ++i) {
            const quint8 f = flags[i];
            const double x = positions[i].x * scale + ox, y = positions[i].y * scale + oy;
            // The single & evaluates every test without a jump. It joins the flag with comparison
            // results of 0 or 1, so kVisible has to be the lowest bit.
            const bool shown = (f & MapPointLayer::kVisible) & (x >= 0) & (y >= 0) & (x < right) & (y < bottom);
            // Zero stands in for coordinates out of view, as converting a double beyond int's
            // range is undefined. It also makes the index 0, the only one that exists in discard.
            const int column = int(shown ? x : 0), row = int(shown ? y : 0);
            const int target = shown ? (f & MapPointLayer::kChecked ? 1 : 0) : 2;
            // Column 70, for example, is bit 6 of the row's word 1.
            bits[target][size_t(row * rowWords + (column >> 6))] |= quint64(1) << (column & 63);
        }
    });

    size_t taken = 0;
    for (size_t w = 0; w < words; ++w)
        taken += size_t(std::popcount(checkedBits_[w] | uncheckedBits_[w]));
    // Calls `visit(x, y, checked)` for every taken pixel, unchecked ones first so that a checked
    // entry on the same spot shows over an unchecked one.
    auto eachTaken = [&](auto visit) {
        for (int pass = 0; pass < 2; ++pass)
            for (int row = 0; row < gridHeight; ++row)
                for (int w = 0; w < rowWords; ++w) {
                    const size_t at = size_t(row) * size_t(rowWords) + size_t(w);
                    quint64 word = pass == 1 ? checkedBits_[at] : uncheckedBits_[at] & ~checkedBits_[at];
                    while (word) {
                        visit(w * 64 + std::countr_zero(word) - margin, row - margin, pass == 1);
                        // Clears the lowest set bit, the one just visited, so the loop runs once
                        // per taken pixel and skips empty words at once.
                        word &= word - 1;
                    }
                }
    };

    if (taken <= size_t(kMarkerLimit)) {
        eachTaken([&](int x, int y, bool checked) { stamp(frame, checked ? marker.filled : marker.hollow, x, y); });
        return;
    }
    const QRgb full = colour.rgb();
    // One part colour to two parts outline: a channel of 0 against an outline of 255 becomes 170.
    const QRgb pale = qRgb((qRed(full) + 2 * qRed(outline.rgb())) / 3, (qGreen(full) + 2 * qGreen(outline.rgb())) / 3,
                           (qBlue(full) + 2 * qBlue(outline.rgb())) / 3);
    uchar* image = frame.bits();
    const qsizetype stride = frame.bytesPerLine();
    auto pixel = [&](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(image + y * stride)[x]; };
    eachTaken([&](int x, int y, bool checked) {
        // The grid's margin serves the markers; a dot is drawn only from a pixel inside the frame,
        // and its right and lower neighbours are tested separately at the edges.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        const QRgb c = checked ? full : pale;
        pixel(x, y) = c;
        if (x + 1 < width)
            pixel(x + 1, y) = c;
        if (y + 1 < height) {
            pixel(x, y + 1) = c;
            if (x + 1 < width)
                pixel(x + 1, y + 1) = c;
        }
    });
}
