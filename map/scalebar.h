#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

// A scale bar's length: a round distance (1, 2 or 5 times a power of ten metres) that takes at
// most `maxPixels` at `metresPerPixel`, and its label ("500 km", "200 m").
struct ScaleBar {
    double metres = 0;
    double pixels = 0;
    QString label;
};
ScaleBar scaleBarFor(double metresPerPixel, double maxPixels);

// Where the bar and its label go in the map's bottom left corner: the bar (its ticks rising from
// its ends) `margin` above the bottom, the label's baseline above the ticks, with room for the
// halo both are drawn with, so the text never runs into the bar.
struct ScaleBarPlace {
    QRectF bar;           // from the tick tops to the bar's line
    QPointF labelBaseline;
};
inline constexpr double kScaleBarTick = 5;
inline constexpr double kScaleBarHalo = 1.5; // half the halo's pen
ScaleBarPlace placeScaleBar(double pixels, double viewHeight, double fontAscent, double fontDescent);
