#pragma once

#include "bytesink.h"
#include "fileformats.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

// The most stops a device takes in one itinerary; older ones take 48 or 100.
constexpr int kITNMaxStops = 255;

// The flag of each of a route's `stops` stops: the one read (see TReadResult::stopFlags) where
// `read` holds one a stop, else, and where it holds -1, the one of the stop's place: 4 (departure)
// for the first, 2 (destination) for the last, 0 (waypoint) between.
std::vector<qint16> RouteFlags(int stops, const std::vector<qint16>* read);

// Writes every record in list order as a TomTom itinerary: `LON|LAT|NAME|FLAG|` and CR LF a stop,
// the coordinates integers in 1e-5 degree, the name in the system code page with ";" for "|" and
// blanks for line breaks, which a line cannot hold, the flags as RouteFlags gives them; a
// byte-order mark first where the page is UTF-8, which devices read only when told. The file is
// replaced in one step (see ReplaceFile).
QString SaveITN(const TPOIList& records, const QString& fileName, const std::vector<qint16>* flags = nullptr);
void WriteITN(TByteSink& out, const TPOIList& records, const std::vector<qint16>* flags = nullptr);
QByteArray ITNBytes(const TPOIList& records, const std::vector<qint16>* flags = nullptr);

// The files SaveITNParts wrote, in route order, and the warnings of their replacements.
struct TITNParts {
    QStringList files;
    QString warning;
};
// Writes a route longer than `maxStops` stops as parts of at most that many (see RouteParts) to the
// files RoutePartFileName names, and a shorter one whole to `fileName`. A part after the first
// starts with the departure flag (4), one before the last ends with the destination flag (2); the
// other stops keep the flags RouteFlags gives them. Each file is replaced in one step.
TITNParts SaveITNParts(const TPOIList& records, const QString& fileName, int maxStops,
                       const std::vector<qint16>* flags = nullptr);
