#pragma once

#include "fileformats.h"

#include <QByteArrayView>

// Reads a TomTom itinerary (.itn), a route a device drives stop by stop: one stop a line,
// `LON|LAT|NAME|FLAG|`, the coordinates integers in 1e-5 degree (a sign allowed, blanks around
// them), the name in the system code page (UTF-8 after a byte-order mark), the flag a number the
// device keeps (4 departure, 0 waypoint, 2 stop-over or destination, 1 and 3 the same passed).
// Lines end in CR LF or LF; lines starting with "~" and blank lines are skipped. Fields after the
// flag, and the flag itself, may be missing.
//
// Each stop's flag goes to TReadResult::stopFlags as read, -1 where the line gives none or none in
// 0 to 255. A line without two integer coordinates in range followed by a name field is passed over
// and told (TReadResult::skipped), and the rest read; a file without any stop is an error naming the
// file.
TReadResult LoadITN(const QString& fileName);

// The same for content already in memory; `source` names it in error texts.
TReadResult ReadITN(QByteArrayView data, const QString& source);
