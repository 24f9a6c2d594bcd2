// The GPX reader: the list path (ReadGPX) and the converter's waypoint path (ForEachGPXWaypoint
// with the record strings) give the same entries, or both the same error; and the waypoints read
// without the parser where the layout is plain, and those read a run at a time, are those the parser
// gives for the whole document.
#include "error.h"
#include "fuzz_common.h"
#include "gpxreader.h"
#include "recordtext.h"
#include "xmlencoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    TPOIList records;
    QString listError;
    try {
        records = ReadGPX(input, QStringLiteral("fuzz.gpx")).records;
    } catch (const PinmarqError& e) {
        listError = e.text();
    }

    const TRecordText text;
    const QByteArray utf8 = XmlAsUtf8(input);
    const auto stream = [&](TGPXParsing parsing, QString& error) {
        std::vector<FuzzRecord> streamed;
        try {
            ForEachGPXWaypoint(
                utf8,
                [&](const TGPXWaypoint& w) {
                    FuzzRecord f{{}, {}, w.long_, w.lat};
                    text.appendFromUtf8(f.name, w.name);
                    text.appendFromUtf8(f.id, w.cmt);
                    streamed.push_back(f);
                },
                [&] { streamed.clear(); }, QStringLiteral("fuzz.gpx"), parsing);
        } catch (const PinmarqError& e) {
            error = e.text();
            streamed.clear();
        }
        return streamed;
    };
    QString streamError, parsedError;
    const std::vector<FuzzRecord> streamed = stream(TGPXParsing::PlainFirst, streamError);
    const std::vector<FuzzRecord> parsed = stream(TGPXParsing::ParserOnly, parsedError);
    fuzzCheck(streamError == parsedError && streamed == parsed, "plain and parsed waypoints differ");
    QString wholeError;
    const std::vector<FuzzRecord> whole = stream(TGPXParsing::WholeDocument, wholeError);
    fuzzCheck(streamError == wholeError && streamed == whole, "runs and the whole document differ");
    fuzzCheck(listError == streamError, "errors differ");
    if (listError.isEmpty())
        fuzzCheck(streamed == fuzzRecords(records), "list and waypoint paths differ");
    return 0;
}
