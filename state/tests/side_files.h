#pragma once

#include "gpxwriter.h"
#include "ov2writer.h"
#include "poidata.h"
#include "temp_dir.h"

#include <QStringList>

// A POI as a fixture writes it: name, id, longitude, latitude.
struct TFixturePOI {
    const char* name;
    const char* id;
    qint64 long_;
    qint64 lat;
};

inline TPOIList fixtureRecords(std::initializer_list<TFixturePOI> pois) {
    TPOIList records;
    for (const TFixturePOI& p : pois)
        records.Add(p.name, p.id, p.long_, p.lat);
    return records;
}

// Writes an OV2 or GPX file (chosen by the extension of `name`) holding the POIs.
inline QString writePOIFile(const TempDir& dir, const QString& name, std::initializer_list<TFixturePOI> pois) {
    const TPOIList records = fixtureRecords(pois);
    const QByteArray bytes = name.endsWith(QStringLiteral(".gpx"))
                                 ? GPXBytes(records, POIBounds(records), name, QDateTime::fromSecsSinceEpoch(0))
                                 : OV2Bytes(records, POIBounds(records), TOptions{});
    return dir.write(name, bytes);
}
