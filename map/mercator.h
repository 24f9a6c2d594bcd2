#pragma once

#include <QPointF>
#include <QtGlobal>

// Web Mercator on the unit square: x runs 0..1 from 180° west to 180° east, y 0..1 from north to
// south. Latitudes beyond ±85° are drawn at 85°, longitudes beyond ±180° at 180°, so a point with
// swapped or broken coordinates still shows, at the map's edge.
inline constexpr double kMapLatitudeLimit = 85.0;

QPointF worldFromDegrees(double longitude, double latitude);
// Coordinates in units of 1e-5 degree, as the records hold them.
QPointF worldFromUnits(qint64 long_, qint64 lat);
double longitudeOfWorldX(double x);
double latitudeOfWorldY(double y);

// The world's top and bottom edge (85° north and south).
double worldTop();
double worldBottom();
