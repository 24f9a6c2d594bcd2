/*
 * Checks the bytes made by the OV2 writer against records spelled out in hex or built from the
 * fixtures, then reads written lists back to see that order, texts and coordinates survive. Lists
 * are built with `PoiSide`, and `write` turns them into bytes in memory. The last test compares a
 * saved file with those same bytes.
 */
#include "bytes_matcher.h"
#include "codepage.h"
#include "ov2_fixtures.h"
#include "ov2reader.h"
#include "ov2writer.h"
#include "poi_rows.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The box comes from the same records that are written, so the area at the start fits them.
QByteArray write(const PoiSide& side, TOptions options = {}) {
    return OV2Bytes(side.records, POIBounds(side.records), options);
}

} // namespace

TEST(OV2Writer, WorkedExample) {
    PoiSide side;
    side.add(u"Home"_s, {}, 1340495, 5252001).add(u"Work"_s, u"w1"_s, -7398566, 4074844);
    // The box holds the largest longitude and latitude, then the smallest. Home lies further east
    // and north, so its coordinates come first and those of Work second.
    EXPECT_TRUE(BytesEqual(Hex("01 3D000000 4F741400 A1235000 5A1B8FFF 5C2D3E00"
                               "02 12000000 4F741400 A1235000 486F6D6500"
                               "03 16000000 5A1B8FFF 5C2D3E00 576F726B00 773100 00"),
                           write(side)));
}

TEST(OV2Writer, Records) {
    using namespace ov2;
    const struct {
        const char* what;
        QByteArray name, id;
        TOptions options;
        QByteArray record;
    } cases[] = {
        {"empty name, no identifier", "", "", {}, simple(-5, 7, "")},
        {"identifier forces an extended record", "N", "i", {}, extended(-5, 7, "N", "i")},
        {"NoExtEntries drops the identifier", "N", "i", {true}, simple(-5, 7, "N")},
        {"8-bit name written unchanged", "Caf\xE9", "", {}, simple(-5, 7, "Caf\xE9")},
        // A zero byte would end the string early and misplace every later field.
        {"zero byte in the name", QByteArray("a\0b", 3), "", {}, simple(-5, 7, "a?b")},
        {"zero bytes in name and identifier",
         QByteArray("\0", 1),
         QByteArray("x\0\0", 3),
         {},
         extended(-5, 7, "?", "x??")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PoiSide side;
        side.add(u"placeholder"_s, {}, -5, 7);
        // Name and identifier are set as raw bytes, past the conversion from text, so that zero
        // bytes and E9 reach the writer as they are.
        side.records.SetName(0, c.name);
        side.records.SetId(0, c.id);
        // The area's size includes its own 21 bytes, and with a single POI both corners of the box
        // are that POI.
        const QByteArray expected = area(quint32(21 + c.record.size()), -5, 7, -5, 7) + c.record;
        EXPECT_TRUE(BytesEqual(expected, write(side, c.options)));
    }
}

TEST(OV2Writer, WritesRecordListOrder) {
    PoiSide side;
    // Names, longitudes and latitudes are each out of order, so sorting by any of them would show.
    side.add(u"Zulu"_s, {}, 30, -1).add(u"Alpha"_s, {}, -20, 8).add(u"Mike"_s, {}, 10, 4);
    EXPECT_EQ(
        Rows(ReadOV2(write(side))),
        (std::vector<PoiRow>{{u"Zulu"_s, {}, 30, -1}, {u"Alpha"_s, {}, -20, 8}, {u"Mike"_s, {}, 10, 4}}));
    // The corners mix two POIs: 30 and -1 are from Zulu, 8 and -20 from Alpha.
    EXPECT_TRUE(BytesEqual(ov2::area(quint32(write(side).size()), 30, 8, -20, -1), write(side).left(21)));
}

TEST(OV2Writer, RoundTrip) {
    SetSystemCodePage(1252);
    PoiSide side;
    // The third POI has an identifier but no name, and the euro sign is a single byte in code page
    // 1252.
    side.add(u"A & B \u00E9\u20AC"_s, u"id-1"_s, 1, 2)
        .add(u"Second"_s, {}, -18000000, -9000000)
        .add(QString(), u"only id"_s, 18000000, 9000000)
        .add(u"Last"_s, u"x"_s, 0, 0);
    const TReadResult result = ReadOV2(write(side));
    const TPOIList& records = result.records;
    EXPECT_FALSE(result.damaged);
    EXPECT_EQ(Rows(result), Rows(side.read));
    for (int i = 0; i < records.Count(); ++i) {
        // Equal rows only show equal decoded text; this compares the stored bytes as well.
        EXPECT_EQ(records[i].name, side.records[i].name);
        EXPECT_EQ(records[i].id, side.records[i].id);
    }
}

TEST(OV2Writer, SaveOV2WritesTheFile) {
    TempDir dir;
    PoiSide side;
    side.add(u"Home"_s, {}, 1340495, 5252001);
    const QString file = dir.path(u"out.ov2"_s);
    SaveOV2(side.records, POIBounds(side.records), file, TOptions{});
    EXPECT_TRUE(BytesEqual(write(side), TempDir::read(file)));
}
