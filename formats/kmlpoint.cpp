/*
 * Splits the text of a Point at its commas and turns the first two parts into coordinates,
 * reporting trouble through `cause` rather than by throwing; the error texts built here are thrown
 * by the callers.
 */
#include "kmlpoint.h"

#include "degreestext.h"
#include "xmlposition.h"

#include <algorithm>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmedSpace(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

bool KmlPointIsEmpty(std::string_view text) {
    return trimmedSpace(text).empty();
}

std::optional<KmlPoint> ReadKmlPoint(std::string_view text, QString& cause) {
    std::string_view rest = trimmedSpace(text);
    std::string_view parts[3];
    int count = 0;
    for (;;) {
        const size_t comma = rest.find(',');
        // Parts past the third are counted but not stored: the array is not overrun, and a count
        // of 4 is refused below.
        if (count < 3)
            parts[count] = trimmedSpace(rest.substr(0, comma));
        ++count;
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    // A blank inside a part separates tuples.
    bool oneTuple = count == 2 || count == 3;
    // "8.5,47.3 9.1,48" splits into three parts, but the blank in "47.3 9.1" gives away two
    // tuples. The altitude gets no check beyond this one.
    for (int i = 0; oneTuple && i < count; ++i)
        oneTuple = std::find_if(parts[i].begin(), parts[i].end(), isSpace) == parts[i].end();
    if (!oneTuple) {
        cause = QStringLiteral("the coordinates of a Point are not one longitude,latitude[,altitude].");
        return std::nullopt;
    }
    KmlPoint point;
    point.long_ = ReadCoordinate(parts[0], TAxis::Longitude, false, cause);
    // Failure is told by `cause` alone, so it must come in empty.
    if (cause.isEmpty())
        point.lat = ReadCoordinate(parts[1], TAxis::Latitude, false, cause);
    if (!cause.isEmpty())
        return std::nullopt;
    return point;
}

QString KmlError(const QString& source, QByteArrayView text, qsizetype offset, const QString& cause) {
    return QStringLiteral("The file \"%1\" is not valid KML at %2: %3").arg(source, XmlPosition(text, offset), cause);
}

QString KmlTooDeep() {
    return QStringLiteral("elements are nested more than %1 deep.").arg(kMaxKmlDepth);
}
