#pragma once

#include "mappoints.h"

#include <QPointF>

// Where the map's gestures put a POI, in units of 1e-5 degree as the records hold them, so that what
// the map shows while it moves a point is exactly what the list then stores.

// The place of a world point (see mercator.h), rounded to 1e-5 degree; a point beyond the world the
// map draws counts at its edge (180° east or west, 85° north or south).
MapCoordinate coordinateOfWorld(QPointF world);

// `from` moved by one pixel's distance at `scale` (pixels per world unit) in a direction: `dx` east
// (+1) or west (-1), `dy` south (+1) or north (-1), as the screen's axes run. North and south the
// distance is the one at the POI's latitude (up to the 85° the map draws). A move is at least
// 1e-5 degree, however far the map is zoomed in, and stops at 180° and 90°.
MapCoordinate nudgedByPixel(MapCoordinate from, int dx, int dy, double scale);
