// The GPX reader: the list path (ReadGPX) and the converter's waypoint path (ForEachGPXWaypoint
// with the record strings) give the same entries, or both the same error.
#include "error.h"
#include "fuzz_common.h"
#include "gpxreader.h"
#include "recordtext.h"
#include "xmlencoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    TCheckList lv;
    TPOIList records;
    QString listError;
    try {
        ReadGPX(input, lv, records, QStringLiteral("fuzz.gpx"));
    } catch (const PinmarqError& e) {
        listError = e.text();
    }

    std::vector<FuzzRecord> streamed;
    QString streamError;
    const TRecordText text;
    try {
        ForEachGPXWaypoint(
            XmlAsUtf8(input),
            [&](const TGPXWaypoint& w) {
                FuzzRecord f{{}, {}, w.long_, w.lat};
                text.appendFromUtf8(f.name, w.name);
                text.appendFromUtf8(f.id, w.cmt);
                streamed.push_back(f);
            },
            [&] { streamed.clear(); }, QStringLiteral("fuzz.gpx"));
    } catch (const PinmarqError& e) {
        streamError = e.text();
        streamed.clear();
    }
    fuzzCheck(listError == streamError, "errors differ");
    if (listError.isEmpty())
        fuzzCheck(streamed == fuzzRecords(records), "list and waypoint paths differ");
    return 0;
}
