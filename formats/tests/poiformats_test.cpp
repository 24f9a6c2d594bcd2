/*
 * Checks the table of file formats in two ways: the exact order of its extensions, and, for a set
 * of file names, which row is picked and which reader, writer and flag that row carries.
 */
#include "fileformats.h"
#include "ascreader.h"
#include "csvreader.h"
#include "gpxreader.h"
#include "itnreader.h"
#include "kmlreader.h"
#include "kmz.h"
#include "ov2reader.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(PoiFileFormats, RowsInDispatchOrder) {
    std::vector<std::string> extensions;
    for (const TFileFormat& f : FileFormats())
        extensions.push_back(f.extension);
    EXPECT_EQ(extensions, (std::vector<std::string>{".txt", ".gz", ".ov2", ".gpx", ".asc", ".itn", ".csv", ".kml", ".kmz"}));

    // The last extension decides and its case does not matter: x.gpx.ov2 gives the OV2 reader,
    // x.GpX the GPX one.
    const struct {
        QString file;
        TReader reader;
        bool writable;
    } cases[] = {
        {u"/a/b.ov2"_s, &LoadOV2, true}, {u"B.OV2"_s, &LoadOV2, true},     {u"x.gpx"_s, &LoadGPX, true},
        {u"x.GpX"_s, &LoadGPX, true},    {u"x.gpx.ov2"_s, &LoadOV2, true}, {u"x.ASC"_s, &LoadASC, true},
        {u"x.csv"_s, &LoadCSV, true},    {u"x.kml"_s, &LoadKML, true},     {u"x.Kmz"_s, &LoadKMZ, true},
        {u"x.ITN"_s, &LoadITN, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const TFileFormat* f = FormatForFile(c.file);
        // Ends the test on a null row, since the checks below dereference it.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->reader, c.reader);
        EXPECT_TRUE(f->poiSideReader);
        EXPECT_EQ(f->writer != nullptr, c.writable);
    }
}
