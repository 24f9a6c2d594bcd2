#pragma once

#include <QColor>
#include <QImage>
#include <vector>

class MapPointLayer;
class MapViewport;

// Draws one list's shown points into a frame, without QPainter: a million points are first binned
// into two bits per pixel (a checked entry there, an unchecked one), so the work after that
// depends on the pixels taken, not on the points. The bits of a 1000x700 frame fit in the
// processor's second-level cache, where a byte per pixel would not. Up to kMarkerLimit taken pixels each gets a marker (checked filled,
// unchecked a ring); beyond that the view is a density picture of 2x2 dots, checked in full
// colour, unchecked pale.
class PointRaster {
public:
    static constexpr int kMarkerLimit = 12000;

    // `frame` is Format_RGB32 in device pixels; the viewport is in logical pixels.
    void draw(QImage& frame, const MapViewport& viewport, const MapPointLayer& layer, QColor colour, QColor outline);

private:
    struct Markers {
        QRgb colour = 0, outline = 0;
        qreal ratio = 0;
        QImage filled, hollow;
    };
    const Markers& markers(QColor colour, QColor outline, qreal ratio);

    // One bit per pixel and state; rows are whole 64-bit words.
    std::vector<quint64> checkedBits_, uncheckedBits_;
    Markers markers_[2];
    int nextMarkers_ = 0;
};
