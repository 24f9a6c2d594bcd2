#pragma once

#include <QByteArrayView>
#include <QPointF>
#include <QRectF>
#include <vector>

// A land ring (closed) or a border line, in world units (see mercator.h), with its bounds.
struct WorldShape {
    std::vector<QPointF> points;
    QRectF bounds;
};

struct WorldOutlines {
    std::vector<WorldShape> land;
    std::vector<WorldShape> borders;
};

// Decodes the layout tools/make_world.py writes; damaged data raises a PinmarqError.
WorldOutlines decodeWorldOutlines(QByteArrayView data);
// Natural Earth's land and country borders at 1:50m, compiled in, decoded at the first call.
const WorldOutlines& worldOutlines();
