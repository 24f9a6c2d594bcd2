/*
 * Maps between world units and view pixels. The conversions rest on three linked values: the
 * centre, the zoom and the scale derived from it. Every change of size, centre or zoom ends in
 * clampView, which brings the three back into agreement, so toScreen and toWorld can use them
 * unchecked.
 */
#include "mapviewport.h"

#include "mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// At least 1x1, so that the logarithms in minZoom stay finite.
void MapViewport::setSize(QSize size) {
    size_ = size.expandedTo({1, 1});
    clampView();
}

// The world fills the view both ways: no band of nothing above the Arctic or below Antarctica in a
// view taller than the world is at the zoom that fits its width.
double MapViewport::minZoom() const {
    // A view narrower than 256 pixels stays at zoom 0, where the world is wider than the view.
    const double byWidth = std::max(0.0, std::log2(size_.width() / kWorldPixelsAtZoom0));
    // Less than two pixels over all is no band anyone sees; the zoom that fits the width stays.
    const double worldHeight = kWorldPixelsAtZoom0 * std::exp2(byWidth) * (worldBottom() - worldTop());
    if (size_.height() - worldHeight < 2)
        return byWidth;
    return std::log2(size_.height() / (kWorldPixelsAtZoom0 * (worldBottom() - worldTop())));
}

void MapViewport::setView(QPointF centre, double zoom) {
    centre_ = centre;
    zoom_ = std::isnan(zoom) ? 0 : zoom;
    clampView();
}

// The zoom comes first, because the scale and the half extents that limit the centre follow from
// it. In a view 1024 pixels wide at zoom 3 the world is 2048 wide, so x is held within 0.25..0.75.
void MapViewport::clampView() {
    zoom_ = std::clamp(zoom_, minZoom(), kMaxZoom);
    scale_ = kWorldPixelsAtZoom0 * std::exp2(zoom_);
    const double halfWidth = size_.width() / 2.0 / scale_;
    const double halfHeight = size_.height() / 2.0 / scale_;
    double x = centre_.x(), y = centre_.y();
    // std::clamp lets NaN through, since its comparisons with NaN are false.
    if (std::isnan(x))
        x = 0.5;
    if (std::isnan(y))
        y = 0.5;
    x = halfWidth >= 0.5 ? 0.5 : std::clamp(x, halfWidth, 1 - halfWidth);
    const double top = worldTop(), bottom = worldBottom();
    y = 2 * halfHeight >= bottom - top ? (top + bottom) / 2 : std::clamp(y, top + halfHeight, bottom - halfHeight);
    centre_ = {x, y};
}

QPointF MapViewport::toScreen(QPointF world) const {
    return (world - centre_) * scale_ + QPointF(size_.width() / 2.0, size_.height() / 2.0);
}

QPointF MapViewport::toWorld(QPointF screen) const {
    return (screen - QPointF(size_.width() / 2.0, size_.height() / 2.0)) / scale_ + centre_;
}

QRectF MapViewport::visibleWorld() const {
    return QRectF(toWorld({0, 0}), toWorld(QPointF(size_.width(), size_.height())));
}

void MapViewport::zoomAbout(QPointF screen, double levels) {
    const QPointF anchor = toWorld(screen);
    // Limited before the centre is derived from it; otherwise, zooming on at the limit would shift
    // the picture. scale_ still holds the old zoom here, hence the local scale.
    zoom_ = std::clamp(zoom_ + levels, minZoom(), kMaxZoom);
    const double scale = kWorldPixelsAtZoom0 * std::exp2(zoom_);
    centre_ = anchor - (screen - QPointF(size_.width() / 2.0, size_.height() / 2.0)) / scale;
    clampView();
}

void MapViewport::panBy(QPointF pixels) {
    // Dragging right shows what lies further left, so the centre moves against the drag.
    centre_ -= pixels / scale_;
    clampView();
}

void MapViewport::fitBounds(const QRectF& world, double margin, double maxZoom) {
    const double width = std::max(1.0, size_.width() - 2 * margin);
    const double height = std::max(1.0, size_.height() - 2 * margin);
    double zoom = maxZoom;
    if (world.width() > 0 || world.height() > 0) {
        // A side without extent sets no limit, so a purely vertical or horizontal row of points is
        // fitted by its other side.
        const double fit = std::min(world.width() > 0 ? width / world.width() : HUGE_VAL,
                                    world.height() > 0 ? height / world.height() : HUGE_VAL);
        zoom = std::min(maxZoom, std::log2(fit / kWorldPixelsAtZoom0));
    }
    centre_ = world.center();
    zoom_ = zoom;
    clampView();
}

double MapViewport::metresPerPixel() const {
    constexpr double equator = 2 * std::numbers::pi * 6378137;
    return equator * std::cos(latitudeOfWorldY(centre_.y()) * std::numbers::pi / 180) / scale_;
}
