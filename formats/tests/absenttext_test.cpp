// Absent texts (null views) and empty documents go through the same code as any other; these cases
// once reached memcpy, memchr and RapidJSON's stack with null pointers, which the sanitizer build
// reports as undefined behaviour.
#include "convert.h"
#include "error.h"
#include "gpxreader.h"
#include "ov2reader.h"
#include "jsontree.h"
#include "poi_rows.h"
#include "recordtext.h"
#include "temp_dir.h"
#include "xmlruns.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(AbsentText, RecordStringsOfAnAbsentText) {
    for (int page : {1252, 932}) {
        SCOPED_TRACE(page);
        QByteArray out = "x";
        TRecordText(page).appendFromUtf8(out, QByteArrayView());
        TRecordText(page).appendFrom8Bit(out, QByteArrayView());
        TRecordText(page).appendXmlText(out, QByteArrayView());
        EXPECT_EQ(out, "x");
    }
}

TEST(AbsentText, EmptyDocuments) {
    EXPECT_FALSE(ForEachRootContentRun(QByteArrayView(), 4, "</wpt>", [](qsizetype, qsizetype) {}));
    EXPECT_FALSE(FindRootContent(QByteArrayView("", 0)));
    EXPECT_THROW(ReadGPX(QByteArray(), u"empty.gpx"_s), PinmarqError);
    JsonTree tree;
    EXPECT_FALSE(tree.parse(QByteArrayView()));
    for (const char* json : {"{}", "[]", "{\"a\": [1, \"b\", {\"c\": null}]}"}) {
        SCOPED_TRACE(json);
        EXPECT_TRUE(tree.parse(json));
        EXPECT_FALSE(tree.isEmpty());
    }
}

// A waypoint without a comment has no identifier: its absent text goes through the converter's
// record strings.
TEST(AbsentText, WaypointsWithoutCommentConvert) {
    TempDir dir;
    const QString in = dir.write(u"in.gpx"_s, "<gpx><author>Pinmarq</author>"
                                              "<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>"
                                              "<wpt lat=\"3\" lon=\"4\"><name/><cmt>c</cmt></wpt></gpx>");
    const QString out = dir.path(u"out.ov2"_s);
    const TConvertResult result = ConvertPOIFile(in, out, QDateTime::fromSecsSinceEpoch(0));
    EXPECT_EQ(result.count, 2);
    EXPECT_EQ(Rows(LoadOV2(out)), (std::vector<PoiRow>{{u"A"_s, {}, 200000, 100000}, {{}, u"c"_s, 400000, 300000}}));
}
