#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>

// What part of the world a map of a given size shows: a centre in world units (see mercator.h)
// and a zoom level, the world being 256 * 2^zoom pixels wide. The centre is held where the view
// stays on the world: no empty space beside it, and none above or below once the world is taller
// than the view.
class MapViewport {
public:
    static constexpr double kWorldPixelsAtZoom0 = 256;
    static constexpr double kMaxZoom = 19;

    void setSize(QSize size);
    QSize size() const { return size_; }
    QPointF centre() const { return centre_; }
    double zoom() const { return zoom_; }
    // Pixels per world unit.
    double scale() const { return scale_; }
    // The world fills the view's width at the smallest zoom.
    double minZoom() const;
    void setView(QPointF centre, double zoom);

    QPointF toScreen(QPointF world) const;
    QPointF toWorld(QPointF screen) const;
    // The world part in view.
    QRectF visibleWorld() const;

    // Zooms by `levels` (negative: out) keeping the world point under `screen` where it is.
    void zoomAbout(QPointF screen, double levels);
    // Moves the picture by `pixels`, as a drag does.
    void panBy(QPointF pixels);
    // Shows `world` whole with `margin` pixels around it, at most at `maxZoom`; an empty rectangle
    // (one point) is shown at `maxZoom`.
    void fitBounds(const QRectF& world, double margin, double maxZoom);

    // Ground distance of one pixel at the centre's latitude, in metres.
    double metresPerPixel() const;

private:
    void clampView();

    QSize size_{256, 256};
    QPointF centre_{0.5, 0.5};
    double zoom_ = 0;
    double scale_ = kWorldPixelsAtZoom0;
};
