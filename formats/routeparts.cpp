#include "routeparts.h"

#include "error.h"
#include "fileformats.h"

std::vector<TRoutePart> RouteParts(int stops, int maxStops) {
    // A part of one stop would end where it starts, and the next could never get further.
    if (maxStops < 2)
        throw PinmarqError(QStringLiteral("A route cannot be cut into parts of fewer than 2 stops."));
    std::vector<TRoutePart> parts;
    if (stops <= 0)
        return parts;
    int first = 0;
    while (stops - first > maxStops) {
        parts.push_back({first, maxStops});
        first += maxStops - 1;
    }
    parts.push_back({first, stops - first});
    return parts;
}

QString RoutePartFileName(const QString& fileName, int number) {
    const QString extension = FileExtension(fileName);
    return fileName.chopped(extension.size()) + u'_' + QString::number(number) + extension;
}
