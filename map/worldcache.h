#pragma once

#include "mapcolours.h"

#include <QImage>
#include <QPointF>

class MapViewport;

// The world as last drawn, kept for dragging: while the zoom stays and the view moves by whole
// pixels within what was drawn, a frame copies its part instead of drawing the world again. A
// move past it draws the world anew with half a view to spare on every side; a zoom draws only
// the view, since the next wheel step would throw it away.
class WorldCache {
public:
    // Puts the world as `viewport` shows it into `frame` (Format_RGB32, device pixels).
    void draw(QImage& frame, const MapViewport& viewport, const MapColours& colours);

private:
    bool covers(const QImage& frame, const MapViewport& viewport, const MapColours& colours, QPoint& at) const;

    QImage image_;
    QPointF origin_; // world point at the picture's top left
    double zoom_ = -1;
    MapColours colours_;
};
