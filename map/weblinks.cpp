/*
 * Writes whole units of 1e-5 degree as decimal text and builds map addresses from it.
 */
#include "weblinks.h"

namespace {

// Integer arithmetic, so that no value is rounded on its way to text.
QString decimalDegrees(qint64 units) {
    const bool negative = units < 0;
    // Negating the unsigned value is defined even for the smallest qint64, which has no positive
    // counterpart. For -5 this gives 5, split below into 0 and 00005.
    const quint64 magnitude = negative ? 0 - quint64(units) : quint64(units);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100000) + u'.' +
           QString::number(magnitude % 100000).rightJustified(5, u'0');
}

} // namespace

QString coordinateText(qint64 long_, qint64 lat) {
    return decimalDegrees(lat) + u", " + decimalDegrees(long_);
}

QUrl webMapUrl(qint64 long_, qint64 lat) {
    const QString latText = decimalDegrees(lat), longText = decimalDegrees(long_);
    return QUrl(u"https://www.openstreetmap.org/?mlat=" + latText + u"&mlon=" + longText + u"#map=17/" +
                latText + u'/' + longText);
}
