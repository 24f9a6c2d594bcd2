#include "scalebar.h"

#include <cmath>

ScaleBar scaleBarFor(double metresPerPixel, double maxPixels) {
    if (!(metresPerPixel > 0) || !(maxPixels > 0))
        return {};
    const double most = metresPerPixel * maxPixels;
    double metres = std::pow(10.0, std::floor(std::log10(most)));
    if (metres * 5 <= most)
        metres *= 5;
    else if (metres * 2 <= most)
        metres *= 2;
    // The unit symbols are the same in every language the program speaks.
    const QString label = metres >= 1000 ? QString(QString::number(qint64(std::llround(metres / 1000))) + u" km")
                                         : QString(QString::number(metres, 'g', 3) + u" m");
    return {metres, metres / metresPerPixel, label};
}

ScaleBarPlace placeScaleBar(double pixels, double viewHeight, double /*fontAscent*/, double fontDescent) {
    constexpr double margin = 10;
    const QPointF left(margin, viewHeight - margin);
    const QRectF bar(left - QPointF(0, kScaleBarTick), QSizeF(pixels, kScaleBarTick));
    // The lowest part of a glyph and its halo stay clear of the ticks and theirs.
    const double baseline = bar.top() - 2 * kScaleBarHalo - 1 - fontDescent;
    return {bar, QPointF(left.x() + 1, baseline)};
}
