/*
 * Feeds hand-built OV2 bytes to the reader and checks which POI rows come out, in what order, and
 * whether the data counts as damaged. Most inputs are joined from fixture records in memory and
 * pass through `read`, which reduces the reader's result to rows and the damage flag. The
 * zero-terminated string search is tested on its own, and the last tests go through real files.
 * Tests with bytes above 7F set code page 1252 first, because the rows hold decoded text.
 */
#include "bytes_matcher.h"
#include "codepage.h"
#include "error.h"
#include "ov2_fixtures.h"
#include "ov2reader.h"
#include "poi_rows.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

using namespace ov2;
using namespace Qt::Literals::StringLiterals;

namespace {

// The file of the OV2 writer's worked example: an area record, Home as a simple record and Work
// (identifier w1) as an extended one.
QByteArray homeAndWork() {
    // Sizes are little-endian and count the whole record. Home takes 1 type byte, 4 size bytes, 8
    // coordinate bytes and 5 for the name with its zero, 18 or hex 12; Work takes 22 or hex 16.
    // The area's 3D is 61: its own 21 bytes plus both records.
    return Hex("01 3D000000 4F741400 A1235000 5A1B8FFF 5C2D3E00"
               "02 12000000 4F741400 A1235000 486F6D6500"
               "03 16000000 5A1B8FFF 5C2D3E00 576F726B00 773100 00");
}

const PoiRow home{u"Home"_s, {}, 1340495, 5252001};
const PoiRow work{u"Work"_s, u"w1"_s, -7398566, 4074844};

struct Read {
    std::vector<PoiRow> rows;
    bool damaged;
};

// Damaged data must still load, so `loaded` is expected even for an empty file or one cut in
// mid-record; only `damaged` tells them apart.
Read read(const QByteArray& data) {
    const TReadResult result = ReadOV2(data);
    EXPECT_TRUE(result.loaded);
    return {Rows(result), result.damaged};
}

} // namespace

TEST(OV2Reader, RecordTypesAndDamage) {
    SetSystemCodePage(1252);
    const PoiRow a{u"A"_s, {}, 1, 2};
    const PoiRow b{u"B"_s, {}, 3, 4};
    // The skipping after an unknown type looks at single bytes, so the data matters. In
    // `extended(5, 6, "B", "x")` no byte is 02, and the next one found is the type of the simple
    // record A. With a coordinate of 2 there, the reader would start a record in the middle of the
    // skipped one.
    const struct {
        const char* what;
        QByteArray data;
        std::vector<PoiRow> rows;
        bool damaged;
    } cases[] = {
        {"empty file", {}, {}, false},
        {"worked example", homeAndWork(), {home, work}, false},
        {"simple after extended has no identifier",
         extended(-7398566, 4074844, "Work", "w1") + simple(1, 2, "A"),
         {work, a},
         false},
        {"third string is dropped",
         extended(-7398566, 4074844, "Work", "w1", "extra\x02") + simple(1, 2, "A"),
         {work, a},
         false},
        {"deleted record of 30 bytes", deleted(30) + simple(1, 2, "A"), {a}, false},
        {"deleted record of 5 bytes", deleted(5) + simple(1, 2, "A"), {a}, false},
        // Shorter lengths would point back at or into the record; reading steps past the length.
        {"deleted record of length 0", deleted(0) + simple(1, 2, "A"), {a}, false},
        {"deleted record of length 1", deleted(1) + simple(1, 2, "A"), {a}, false},
        {"deleted record of length 4", deleted(4) + simple(1, 2, "A"), {a}, false},
        {"deleted record beyond the end", simple(1, 2, "A") + deleted(30).left(20), {a}, true},
        {"deleted record without its length", simple(1, 2, "A") + Hex("00 1E00"), {a}, true},
        {"area record is stepped over, not skipped by its size",
         area(1000, 9, 9, 0, 0) + simple(1, 2, "A"),
         {a},
         false},
        {"area record beyond the end", simple(1, 2, "A") + area(21, 0, 0, 0, 0).left(12), {a}, true},
        {"wrong lengths: strings end at their zero byte",
         simpleWithLength(0, 1, 2, "A") + simpleWithLength(999, 3, 4, "B"),
         {a, b},
         false},
        {"unknown type resumes at the next 02", Hex("07 55") + simple(1, 2, "A"), {a}, true},
        {"unknown types reported once, POIs around kept",
         simple(1, 2, "A") + Hex("FF 04 05") + Hex("09") + simple(3, 4, "B"),
         {a, b},
         true},
        {"unknown type without a following 02", simple(1, 2, "A") + Hex("09 01 03 00"), {a}, true},
        // Only a byte 02 ends the skipping: an extended record after the damage is passed over.
        {"extended record after an unknown type",
         Hex("04") + extended(5, 6, "B", "x") + simple(1, 2, "A"),
         {a},
         true},
        {"signed coordinates",
         simple(-1, std::numeric_limits<qint32>::min(), "A"),
         {{u"A"_s, {}, -1, std::numeric_limits<qint32>::min()}},
         false},
        {"name and identifier trimmed",
         extended(1, 2, " \tHome ", "\x01w1 "),
         {{u"Home"_s, u"w1"_s, 1, 2}},
         false},
        {"code page 1252", simple(1, 2, "Caf\xE9"), {{u"Caf\u00E9"_s, {}, 1, 2}}, false},
        {"simple record cut in its coordinates", simple(1, 2, "A") + simple(3, 4, "B").left(9), {a}, true},
        {"name without its zero byte", simple(1, 2, "A") + simple(3, 4, "B").chopped(1), {a}, true},
        {"extended record cut in its third string",
         simple(1, 2, "A") + extended(3, 4, "B", "x", "y").chopped(1),
         {a},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = read(c.data);
        // Rows are compared in file order, so a POI that is lost, doubled or moved fails the case,
        // as does a wrong field.
        EXPECT_EQ(r.rows, c.rows);
        EXPECT_EQ(r.damaged, c.damaged);
    }
}

// Looks at the stored bytes instead of the decoded rows: the name keeps E9 as one byte of the code
// page. Trimming takes the outer spaces but leaves 7F at the end of the identifier.
TEST(OV2Reader, RecordStringsAreTheTrimmedTexts) {
    SetSystemCodePage(1252);
    const TReadResult read = ReadOV2(extended(1, 2, " Caf\xE9 ", " x1\x7F "));
    const TPOIList& records = read.records;
    ASSERT_EQ(records.Count(), 1);
    EXPECT_EQ(records[0].name, QByteArray("Caf\xE9"));
    EXPECT_EQ(records[0].id, QByteArray("x1\x7F"));
}

// A cut inside a record marks the file damaged; a cut between records cannot be told from a whole file.
TEST(OV2Reader, EveryTruncationKeepsTheCompleteRecordsBeforeIt) {
    SetSystemCodePage(1252);
    // The area has size 0 and the deleted record yields no POI, so the cuts also fall in and
    // around records that add no row.
    const QByteArray parts[] = {area(0, 5, 6, 1, 2), simple(1, 2, "Alpha"),
                                extended(3, 4, "Beta", "b2", "third"), deleted(12), simple(5, 6, "Gamma")};
    const std::vector<PoiRow> all = {
        {u"Alpha"_s, {}, 1, 2}, {u"Beta"_s, u"b2"_s, 3, 4}, {u"Gamma"_s, {}, 5, 6}};
    const int poisBefore[] = {0, 1, 2, 2, 3}; // POIs complete once each part has ended
    QByteArray file;
    std::vector<qsizetype> partEnds;
    // Appending returns the file itself, so each entry is the offset just past its part. The area
    // ends at 21 and Alpha, 19 bytes long, at 40.
    for (const QByteArray& p : parts)
        partEnds.push_back((file += p).size());

    for (qsizetype cut = 0; cut <= file.size(); ++cut) {
        SCOPED_TRACE(cut);
        // A cut at 30 lies inside Alpha: no part end matches, so no row and damage are expected. A
        // cut at 40 gives one row and no damage. A cut at 0 counts as between parts, since an
        // empty file is whole.
        size_t complete = 0;
        bool betweenParts = cut == 0;
        for (size_t i = 0; i < partEnds.size(); ++i) {
            // The ends ascend, so the last part that fits sets the final count.
            if (partEnds[i] <= cut)
                complete = size_t(poisBefore[i]);
            betweenParts = betweenParts || partEnds[i] == cut;
        }
        // A copy of exactly `cut` bytes, so that reading past them is caught by the sanitizers.
        const QByteArray prefix(file.constData(), cut);
        const Read r = read(prefix);
        // The record that was cut must leave no partial row behind.
        EXPECT_EQ(r.rows, std::vector<PoiRow>(all.begin(), all.begin() + complete));
        EXPECT_EQ(r.damaged, !betweenParts);
    }
}

// On success the position moves just past the zero byte; on failure it stays where it was. An
// empty string is a result, unlike a missing zero, which gives no value. The explicit lengths in
// the table are needed because a plain literal would end at its first zero.
TEST(OV2Reader, ReadZeroTerminated) {
    const struct {
        QByteArray data;
        qsizetype from;
        std::optional<QByteArray> text;
        qsizetype to;
    } cases[] = {
        {QByteArray("abc\0def\0", 8), 0, "abc", 4},
        {QByteArray("abc\0def\0", 8), 4, "def", 8},
        {QByteArray("\0", 1), 0, "", 1},
        {"abc", 0, std::nullopt, 0},
        {"abc", 3, std::nullopt, 3},
        {{}, 0, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.toHex().toStdString() + " from " + std::to_string(c.from));
        qsizetype pos = c.from;
        const auto text = ReadZeroTerminated(c.data, pos);
        // Stops the test on a mismatch, so that the expected text below is only read where there
        // is one.
        ASSERT_EQ(text.has_value(), c.text.has_value());
        if (text) {
            EXPECT_EQ(text->toByteArray(), *c.text);
        }
        EXPECT_EQ(pos, c.to);
    }
}

TEST(OV2Reader, ZeroFoundAtEveryDistanceAndNotPastTheEnd) {
    // Strings shorter and longer than a step of the search, starting at every offset; the bytes past
    // the view's end hold a zero that must not count.
    const QByteArray buffer = QByteArray(64, 'x') + QByteArray("yy", 2) + QByteArray(16, '\0');
    for (qsizetype from = 0; from < 20; ++from) {
        for (qsizetype length = 0; from + length < 64; ++length) {
            // A fresh copy for each length: a zero left over from a shorter string would end the
            // longer ones early.
            QByteArray data = buffer;
            data[from + length] = '\0';
            qsizetype pos = from;
            // From offset 3 with length 10 the zero lies at 13, so the text has 10 bytes and the
            // position becomes 14.
            const auto text = ReadZeroTerminated(QByteArrayView(data).first(64), pos);
            ASSERT_TRUE(text) << from << " " << length;
            EXPECT_EQ(text->size(), length);
            EXPECT_EQ(pos, from + length + 1);
        }
        // The untouched buffer has its first zero at 66, two bytes past the 64 in view, so a
        // search that overruns the end would find it.
        qsizetype pos = from;
        EXPECT_FALSE(ReadZeroTerminated(QByteArrayView(buffer).first(64), pos)) << from;
        EXPECT_EQ(pos, from);
    }
}

TEST(OV2Reader, LoadOV2ReadsTheFile) {
    TempDir dir;
    const TReadResult result = LoadOV2(dir.write(u"a.ov2"_s, homeAndWork()));
    EXPECT_TRUE(result.loaded);
    EXPECT_FALSE(result.damaged);
    EXPECT_EQ(Rows(result), (std::vector<PoiRow>{home, work}));
}

TEST(OV2Reader, UnreadableFileRaisesAnErrorNamingIt) {
    TempDir dir;
    // The second name is the folder itself, which exists but cannot be read as a file.
    for (const QString& name : {dir.path(u"missing.ov2"_s), dir.path(QString())}) {
        SCOPED_TRACE(name.toStdString());
        try {
            LoadOV2(name);
            // Reached only when nothing was thrown; without it a silent return would pass.
            ADD_FAILURE() << "no error";
        } catch (const PinmarqError& e) {
            EXPECT_TRUE(e.text().contains(name)) << e.text().toStdString();
        }
    }
}
