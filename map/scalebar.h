#pragma once

#include <QString>

// A scale bar's length: a round distance (1, 2 or 5 times a power of ten metres) that takes at
// most `maxPixels` at `metresPerPixel`, and its label ("500 km", "200 m").
struct ScaleBar {
    double metres = 0;
    double pixels = 0;
    QString label;
};
ScaleBar scaleBarFor(double metresPerPixel, double maxPixels);
