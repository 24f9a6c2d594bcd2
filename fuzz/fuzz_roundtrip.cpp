// Whatever the OV2 reader produced is written as OV2 and as GPX and read back unchanged: names and
// identifiers from both, coordinates exactly from OV2. The first input byte picks the code page.
#include "codepage.h"
#include "fuzz_common.h"
#include "gpxreader.h"
#include "gpxwriter.h"
#include "ov2reader.h"
#include "ov2writer.h"

#include <QDateTime>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int pages[] = {1252, 932, 936, 949, 950, 874, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258};
    if (size == 0)
        return 0;
    SetSystemCodePage(pages[data[0] % (sizeof pages / sizeof pages[0])]);
    const QByteArrayView input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const TPOIList records = ReadOV2(input).records;
    if (records.IsEmpty())
        return 0;
    const TPOIBounds bounds = POIBounds(records);

    const TPOIList fromOV2 = ReadOV2(OV2Bytes(records, bounds, TOptions{})).records;
    fuzzCheck(fuzzRecords(fromOV2) == fuzzRecords(records), "OV2 round trip changed entries");

    const TPOIList fromGPX =
        ReadGPX(GPXBytes(records, bounds, QStringLiteral("fuzz.gpx"), QDateTime::fromSecsSinceEpoch(0)),
                QStringLiteral("fuzz.gpx"))
            .records;
    fuzzCheck(fromGPX.Count() == records.Count(), "GPX round trip lost entries");
    if (xmlSafe(records))
        fuzzCheck(fuzzRecords(fromGPX, false) == fuzzRecords(records, false), "GPX round trip changed names");
    return 0;
}
