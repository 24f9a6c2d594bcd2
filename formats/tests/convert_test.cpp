#include "bytes_matcher.h"
#include "codepage.h"
#include "convert.h"
#include "error.h"
#include "fileformats.h"
#include "gpxwriter.h"
#include "ov2_fixtures.h"
#include "ov2writer.h"
#include "poi_rows.h"
#include "temp_dir.h"

#include <QDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QDateTime saveTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10), QTimeZone::utc());

// What the window does: read the file into a list, copy everything, save the list.
struct ListResult {
    QByteArray file; // empty when there was nothing to save
    bool damaged = false;
    int count = 0;
};
ListResult viaList(const QString& in, const QString& out) {
    const TReadResult loaded = FormatForFile(in)->reader(in);
    const TPOIList& records = loaded.records;
    if (!loaded.loaded || records.IsEmpty())
        return {{}, loaded.damaged, 0};
    const QByteArray file = HasExtension(out, ".gpx") ? GPXBytes(records, POIBounds(records), out, saveTime)
                                                      : OV2Bytes(records, POIBounds(records), TOptions{});
    return {file, loaded.damaged, records.Count()};
}

QByteArray bigGPX(const QByteArray& author, int authorBefore) {
    QByteArray doc = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<gpx>\r\n";
    for (int i = 0; i < 2000; ++i) {
        if (i == authorBefore)
            doc += "<author>" + author + "</author>";
        doc += "<wpt lat=\"-" + QByteArray::number(i) + ".25\" lon=\"" + QByteArray::number(i % 360) +
               ",125\"><name> Caf&#xE9; " + QByteArray::number(i) + "</name><cmt>\t#" +
               QByteArray::number(i) + "</cmt></wpt>\r\n";
    }
    return doc + "</gpx>\r\n";
}

const struct {
    const char* name;
    QByteArray content;
} inputs[] = {
    {"plain.ov2", ov2::area(0, 9, 9, 0, 0) + ov2::simple(1340495, 5252001, " Home\t") +
                      ov2::extended(-7398566, 4074844, "Work", " w1 ") +
                      ov2::simple(-1, -2, "Caf\xE9 \x80 & <\x01>") +
                      ov2::extended(3, 4, "", "id only", "third")},
    {"damaged.ov2", Hex("07 55") + ov2::simple(1, 2, "A") + Hex("FF") + ov2::extended(3, 4, "B", "b")},
    {"empty.ov2", {}},
    {"nopois.ov2", ov2::area(21, 0, 0, 0, 0) + ov2::deleted(30)},
    {"own.gpx",
     "<gpx><author>Pinmarq</author><wpt lat=\"52,5\" lon=\"13.405\"><name>Fish &amp; <![CDATA[Chips]]></name>"
     "<cmt> x1 </cmt></wpt><wpt/><WPT LAT=\"1e1\" LON=\"-.5\"><NAME>\xE2\x82\xAC "
     "\xC5\x81</NAME></WPT></gpx>"},
    {"foreign.gpx", "<gpx><wpt lat=\"1\" lon=\"2\"><name>A</name><cmt>dropped</cmt></wpt></gpx>"},
    {"cp1252.gpx",
     "<?xml version=\"1.0\" encoding=\"windows-1252\"?><gpx><wpt><name>\x80 Caf\xE9</name></wpt></gpx>"},
    {"nowaypoints.gpx", "<gpx><rte><rtept lat=\"1\" lon=\"1\"/></rte></gpx>"},
    {"big-own.gpx", bigGPX("Pinmarq", 0)},
    {"big-late-author.gpx", bigGPX("PINMARQ", 1500)},
    {"big-foreign.gpx", bigGPX("GPSBabel", 0)},
};

} // namespace

TEST(ConvertPOIFile, WritesWhatTheWindowWouldSave) {
    for (const int page : {1252, 932, 1251}) {
        SetSystemCodePage(page);
        TempDir dir;
        for (const auto& input : inputs) {
            const QString in = dir.write(QString::fromLatin1(input.name), input.content);
            for (const QString& outName : {u"out.ov2"_s, u"OUT.GPX"_s}) {
                SCOPED_TRACE(std::to_string(page) + " " + input.name + " to " + outName.toStdString());
                const QString out = dir.path(outName);
                QFile::remove(out);
                const ListResult expected = viaList(in, out);
                const TConvertResult result = ConvertPOIFile(in, out, saveTime);
                EXPECT_EQ(result.count, expected.count);
                EXPECT_EQ(result.damaged, expected.damaged);
                if (expected.file.isEmpty()) {
                    EXPECT_FALSE(QFile::exists(out));
                    continue;
                }
                EXPECT_TRUE(BytesEqual(expected.file, TempDir::read(out)));
            }
        }
    }
    SetSystemCodePage(1252);
}

TEST(ConvertPOIFile, DownloadsGoThroughTheirReader) {
    TempDir dir;
    const QString in = QStringLiteral(PINMARQ_EXAMPLES_DIR "/mydrive-account.gz");
    for (const QString& outName : {u"out.ov2"_s, u"out.gpx"_s}) {
        const QString out = dir.path(outName);
        const TConvertResult result = ConvertPOIFile(in, out, saveTime);
        EXPECT_EQ(result.count, 7);
        EXPECT_TRUE(BytesEqual(viaList(in, out).file, TempDir::read(out)));
    }
}

TEST(ConvertPOIFile, FailureLeavesTheOutputAsItWas) {
    TempDir dir;
    const QByteArray old = "old content";
    const struct {
        const char* what;
        QString in;
    } cases[] = {
        {"malformed GPX",
         dir.write(u"bad.gpx"_s,
                   bigGPX("Pinmarq", 0).replace("</wpt>\r\n<wpt lat=\"-1500", "<wpt lat=\"-1500"))},
        {"missing input", dir.path(u"missing.ov2"_s)},
        {"unknown input extension", dir.write(u"in.doc"_s, "x")},
    };
    for (const auto& c : cases) {
        for (const QString& outName : {u"out.ov2"_s, u"out.gpx"_s}) {
            SCOPED_TRACE(std::string(c.what) + " to " + outName.toStdString());
            const QString out = dir.write(outName, old);
            const QStringList before = QDir(dir.path({})).entryList(QDir::Files);
            EXPECT_THROW(ConvertPOIFile(c.in, out, saveTime), PinmarqError);
            EXPECT_TRUE(BytesEqual(old, TempDir::read(out)));
            EXPECT_EQ(QDir(dir.path({})).entryList(QDir::Files), before);
        }
    }
}
