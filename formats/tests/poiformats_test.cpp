#include "fileformats.h"
#include "gpxreader.h"
#include "ov2reader.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(PoiFileFormats, RowsInDispatchOrder) {
    std::vector<std::string> extensions;
    for (const TFileFormat& f : FileFormats())
        extensions.push_back(f.extension);
    EXPECT_EQ(extensions, (std::vector<std::string>{".ov2", ".txt", ".gz", ".gpx"}));

    const struct {
        QString file;
        TReader reader;
        bool writable;
    } cases[] = {
        {u"/a/b.ov2"_s, &LoadOV2, true}, {u"B.OV2"_s, &LoadOV2, true},     {u"x.gpx"_s, &LoadGPX, true},
        {u"x.GpX"_s, &LoadGPX, true},    {u"x.gpx.ov2"_s, &LoadOV2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const TFileFormat* f = FormatForFile(c.file);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->reader, c.reader);
        EXPECT_TRUE(f->poiSideReader);
        EXPECT_EQ(f->writer != nullptr, c.writable);
    }
}
