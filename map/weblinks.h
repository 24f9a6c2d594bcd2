#pragma once

#include <QString>
#include <QUrl>

// Coordinates in units of 1e-5 degree, written with five decimals exactly as held, latitude
// first: "52.52001, 13.40495".
QString coordinateText(qint64 long_, qint64 lat);
// The entry's place on openstreetmap.org, marked, at zoom 17.
QUrl webMapUrl(qint64 long_, qint64 lat);
