#pragma once

#include <QString>
#include <vector>

// A run of stops of a route: `count` stops from index `first`.
struct TRoutePart {
    int first = 0;
    int count = 0;
    bool operator==(const TRoutePart&) const = default;
};

// Cuts a route of `stops` stops into parts of at most `maxStops` stops (at least 2) for a device that
// takes no more, each part after the first starting at the stop where the one before it ended, so
// that the parts, driven one after another, make the whole route. A route of at most `maxStops`
// stops is one part; one of no stops, none.
std::vector<TRoutePart> RouteParts(int stops, int maxStops);

// Where part `number` (from 1) of a route saved as `fileName` goes: "_NUMBER" before the extension
// ("trip.itn", 2: "trip_2.itn"), or at the end of a name without one.
QString RoutePartFileName(const QString& fileName, int number);
