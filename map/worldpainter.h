#pragma once

#include <QPointF>
#include <QSizeF>

class QPainter;
struct MapColours;
struct WorldOutlines;

// Water, land with its coast, and the borders between countries, on `size` pixels (logical), a
// world point landing at world * scale + offset.
void drawWorld(QPainter& painter, QSizeF size, double scale, QPointF offset, const WorldOutlines& world,
               const MapColours& colours);
