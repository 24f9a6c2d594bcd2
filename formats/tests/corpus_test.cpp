// Real files made by other programs; skipped when the corpus folder is not beside the checkout.
#include "codepage.h"
#include "gpxreader.h"
#include "ov2reader.h"
#include "poi_rows.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class Corpus : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo(QStringLiteral(PINMARQ_CORPUS_DIR)).isDir())
            GTEST_SKIP() << "no corpus at " PINMARQ_CORPUS_DIR;
        SetSystemCodePage(1252);
    }
    std::vector<PoiRow> load(TReader reader, const char* name, bool* damaged = nullptr) {
        const TReadResult result = reader(QStringLiteral(PINMARQ_CORPUS_DIR "/") + QLatin1StringView(name));
        if (damaged)
            *damaged = result.damaged;
        return Rows(result);
    }
};

} // namespace

TEST_F(Corpus, StationFilesGiveEveryPOI) {
    const struct {
        const char* file;
        size_t count;
    } cases[] = {
        // 208 records of stations_all.ov2 carry wrong lengths; their strings still end at zero bytes.
        {"stations_all.ov2", 17363},
        {"stations_DE.ov2", 2360},
        {"stations_GR.ov2", 721},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        bool damaged = true;
        const std::vector<PoiRow> rows = load(&LoadOV2, c.file, &damaged);
        EXPECT_EQ(rows.size(), c.count);
        EXPECT_FALSE(damaged);
        for (const PoiRow& r : rows)
            ASSERT_FALSE(r.text.isEmpty()) << "POI " << (&r - rows.data());
    }
}

TEST_F(Corpus, SwissOV2AndGPXHoldTheSamePOIs) {
    const std::vector<PoiRow> ov2 = load(&LoadOV2, "swiss.ov2");
    const std::vector<PoiRow> gpx = load(&LoadGPX, "swiss.gpx");
    EXPECT_EQ(ov2.size(), 54u);
    EXPECT_EQ(ov2, gpx); // GPSBabel's GPX is not ours, so it brings no identifiers
    EXPECT_EQ(ov2[0].text, u"Aebi Fr\u00E8res, Bogis-Bossey"_s);
}
