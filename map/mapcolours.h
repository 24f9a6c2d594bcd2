#pragma once

#include <QColor>
#include <QPalette>

// The map's colours, taken from the widget's palette so that a dark desktop gets a dark map. The
// two lists' colours are from Okabe and Ito's set, which stays apart for the common colour
// blindnesses: orange for the input side, blue (sky blue on dark palettes) for the POI side.
struct MapColours {
    QColor water;
    QColor land;
    QColor coast;
    QColor border;
    QColor text;
    QColor halo;
    QColor layer[2];
};
MapColours mapColours(const QPalette& palette);
