// Whatever a reader produced, saving it and reading it back under the same code page gives it back
// unchanged, in every format that keeps both strings: random bytes in every page, with the
// double-byte pages' lead bytes in unexpected places, line breaks, tabs and blanks inside and around
// names, and coordinates anywhere on the globe. (The other control characters cannot be written to
// XML at all; ASC keeps no identifier and no line break.)
#include "ascreader.h"
#include "ascwriter.h"
#include "codepage.h"
#include "csvreader.h"
#include "csvwriter.h"
#include "gpxreader.h"
#include "gpxwriter.h"
#include "kmlreader.h"
#include "kmlwriter.h"
#include "ov2reader.h"
#include "ov2writer.h"
#include "poi_rows.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

const int codePages[] = {932, 936, 949, 950, 874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

QByteArray randomString(std::mt19937& random) {
    // High bytes, the double-byte pages' lead and trail bytes, in half the places.
    std::uniform_int_distribution<int> length(0, 12), byte(0x20, 0xFF), high(0x80, 0xFF), pick(0, 5);
    const char special[] = {'\r', '\n', '\t', ' ', '&', '<'};
    QByteArray s;
    for (int i = length(random); i > 0; --i)
        s += pick(random) == 0 ? special[pick(random)] : char(pick(random) < 3 ? high(random) : byte(random));
    return s;
}

void appendRecord(QByteArray& ov2, const QByteArray& name, const QByteArray& id, qint32 long_, qint32 lat) {
    char number[4];
    ov2 += char(3);
    qToLittleEndian<quint32>(quint32(16 + name.size() + id.size()), number);
    ov2.append(number, 4);
    qToLittleEndian<quint32>(quint32(long_), number);
    ov2.append(number, 4);
    qToLittleEndian<quint32>(quint32(lat), number);
    ov2.append(number, 4);
    ov2 += name + '\0' + id + '\0' + '\0';
}

struct Record {
    QByteArray name, id;
    qint64 long_, lat;
    bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Record& r) {
    return os << r.name.toHex(' ').toStdString() << " | " << r.id.toHex(' ').toStdString() << " | " << r.long_
              << ", " << r.lat;
}

std::vector<Record> records(const TPOIList& list, bool coordinates = true) {
    std::vector<Record> out;
    for (const TPOIData r : list)
        out.push_back({r.name.toByteArray(), r.id.toByteArray(), coordinates ? r.long_ : 0, coordinates ? r.lat : 0});
    return out;
}

} // namespace

TEST(RoundTrip, WhatAReaderProducedSurvivesEveryFormat) {
    const int before = SystemCodePage();
    std::mt19937 random(20240611);
    std::uniform_int_distribution<qint32> longitude(-18000000, 18000000), latitude(-9000000, 9000000);
    for (int page : codePages) {
        SCOPED_TRACE(page);
        SetSystemCodePage(page);
        QByteArray raw;
        for (int i = 0; i < 3000; ++i)
            appendRecord(raw, randomString(random), randomString(random), longitude(random), latitude(random));
        // The ends of both ranges, and values of magnitude 100 and more, where six significant
        // digits would have lost decimals.
        for (const auto& [long_, lat] : {std::pair{18000000, 9000000}, {-18000000, -9000000}, {-15792750, 5252001},
                                         {10000001, -8999999}, {-10000000, 1}, {0, 0}})
            appendRecord(raw, randomString(random), randomString(random), long_, lat);
        const TPOIList read = ReadOV2(raw).records;
        ASSERT_EQ(read.Count(), 3006);
        const TPOIBounds bounds = POIBounds(read);
        const TPOIList fromOV2 = ReadOV2(OV2Bytes(read, bounds, TOptions{})).records;
        EXPECT_EQ(records(fromOV2), records(read));
        const TPOIList fromGPX =
            ReadGPX(GPXBytes(read, bounds, u"round.gpx"_s, QDateTime::fromSecsSinceEpoch(0)), u"round.gpx"_s).records;
        EXPECT_EQ(records(fromGPX), records(read));
        EXPECT_EQ(records(ReadCSV(CSVBytes(read), u"round.csv"_s).records), records(read));
        EXPECT_EQ(records(ReadKML(KMLBytes(read, u"round.kml"_s), u"round.kml"_s).records), records(read));
        // ASC: the names as they are without line breaks, no identifiers.
        std::vector<Record> expected = records(read);
        for (Record& r : expected) {
            r.name.replace('\r', ' ').replace('\n', ' ');
            r.id.clear();
        }
        EXPECT_EQ(records(ReadASC(ASCBytes(read), u"round.asc"_s).records), expected);
    }
    SetSystemCodePage(before);
}
