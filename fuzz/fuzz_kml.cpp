// The KML reader: the way without a document tree and the parser give the same entries or the same
// error; what was read, written and read again, gives the same entries. The first byte says whether
// the rest is read as KML or as a KMZ archive (bit 0), and whether KML is read as it is or inside
// elements that leave it three levels up to the nesting limit (bit 1): which of an XML error and the
// nesting error a file gets is decided by one rule, and the fuzzer would hardly nest a thousand
// elements by itself.
#include "error.h"
#include "fuzz_common.h"
#include "kmlpoint.h"
#include "kmlreader.h"
#include "kmlwriter.h"
#include "kmz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const bool zipped = data[0] & 1;
    const bool nested = !zipped && (data[0] & 2);
    QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (nested) {
        const int levels = kMaxKmlDepth - 3;
        input = QByteArray("<kml>") + QByteArray("<Folder>").repeated(levels - 1) + input +
                QByteArray("</Folder>").repeated(levels - 1) + "</kml>";
    }
    // The records, and the Points without coordinates passed over, where they are.
    const auto read = [&](TKMLParsing parsing, QString& error, QStringList& skipped) {
        try {
            TReadResult result = zipped ? ReadKMZ(input, QStringLiteral("fuzz.kmz"))
                                        : ReadKML(input, QStringLiteral("fuzz.kml"), parsing);
            skipped = result.skipped.first;
            skipped << QString::number(result.skipped.count);
            return std::move(result.records);
        } catch (const PinmarqError& e) {
            error = e.text();
            return TPOIList();
        }
    };
    QString error, parsedError;
    QStringList skipped, parsedSkipped;
    const TPOIList records = read(TKMLParsing::PlainFirst, error, skipped);
    const TPOIList parsed = read(TKMLParsing::ParserOnly, parsedError, parsedSkipped);
    fuzzCheck(error == parsedError && fuzzRecords(records) == fuzzRecords(parsed) && skipped == parsedSkipped,
              "plain and parsed differ");
    if (!error.isEmpty() || !xmlSafe(records))
        return 0;
    const TPOIList back = ReadKML(KMLBytes(records, QStringLiteral("back.kml")), QStringLiteral("back.kml")).records;
    fuzzCheck(fuzzRecords(back) == fuzzRecords(records), "written and read again differs");
    return 0;
}
