/*
 * Copies each frame out of a kept picture of the world, which is drawn again when covers() finds
 * that it no longer fits. The two methods share the picture's origin, zoom and colours, and `at`
 * carries the place to copy from.
 */
#include "worldcache.h"

#include "mapviewport.h"
#include "worldoutlines.h"
#include "worldpainter.h"

#include <QPainter>
#include <cmath>
#include <cstring>

namespace {

bool sameColours(const MapColours& a, const MapColours& b) {
    return a.water == b.water && a.land == b.land && a.coast == b.coast && a.border == b.border;
}

} // namespace

bool WorldCache::covers(const QImage& frame, const MapViewport& viewport, const MapColours& colours, QPoint& at) const {
    if (image_.isNull() || zoom_ != viewport.zoom() || image_.devicePixelRatio() != frame.devicePixelRatio() ||
        !sameColours(colours_, colours))
        return false;
    // The distance between the two top left corners, in world units, becomes device pixels of the
    // kept picture.
    const QPointF offset = (viewport.toWorld({0, 0}) - origin_) * viewport.scale() * frame.devicePixelRatio();
    at = offset.toPoint();
    // Only a move by whole pixels keeps the copy exact.
    if (std::abs(offset.x() - at.x()) > 1e-3 || std::abs(offset.y() - at.y()) > 1e-3)
        return false;
    return image_.rect().contains(QRect(at, frame.size()));
}

void WorldCache::draw(QImage& frame, const MapViewport& viewport, const MapColours& colours) {
    const qreal ratio = frame.devicePixelRatio();
    QPoint at;
    if (!covers(frame, viewport, colours, at)) {
        const bool panned = !image_.isNull() && zoom_ == viewport.zoom();
        // After a pan, a frame of 800 x 600 device pixels gets a picture of 1600 x 1200 and is
        // copied from (400, 300).
        const QSize spare = panned ? frame.size() / 2 : QSize(0, 0);
        image_ = QImage(frame.size() + 2 * spare, QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio);
        origin_ = viewport.toWorld({0, 0}) - QPointF(spare.width(), spare.height()) / ratio / viewport.scale();
        zoom_ = viewport.zoom();
        colours_ = colours;
        QPainter painter(&image_);
        drawWorld(painter, QSizeF(image_.size()) / ratio, viewport.scale(), -origin_ * viewport.scale(), worldOutlines(),
                  colours);
        at = QPoint(spare.width(), spare.height());
    }
    // Four bytes a pixel hold for a 32-bit frame. Rows are copied singly, as the two pictures may
    // differ in line length.
    const qsizetype rowBytes = qsizetype(frame.width()) * 4;
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(frame.scanLine(y), image_.constScanLine(y + at.y()) + qsizetype(at.x()) * 4, size_t(rowBytes));
}
