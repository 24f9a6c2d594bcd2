// The CSV reader: any input gives entries or a PinmarqError; what it read, written and read again,
// gives the same entries; and no name or id written starts as a formula would, even where another
// program reads the file without taking our guarding quote off.
#include "csvreader.h"
#include "csvwriter.h"
#include "error.h"
#include "fuzz_common.h"

#include <cstring>

namespace {

bool startsAsFormula(QByteArrayView text) {
    return !text.isEmpty() && QByteArrayView("=+-@").contains(text.front());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    TPOIList records;
    try {
        records = ReadCSV(input, QStringLiteral("fuzz.csv")).records;
    } catch (const PinmarqError&) {
        return 0;
    }
    const QByteArray written = CSVBytes(records);
    const TPOIList back = ReadCSV(written, QStringLiteral("back.csv")).records;
    fuzzCheck(fuzzRecords(back) == fuzzRecords(records), "written and read again differs");
    // The same file under a header of someone else's keeps every quote.
    QByteArray foreign = written;
    foreign.replace(0, qsizetype(std::strlen(kCSVHeader)), "name,id,lat,lon");
    for (const TPOIData r : ReadCSV(foreign, QStringLiteral("foreign.csv")).records)
        fuzzCheck(!startsAsFormula(r.name) && !startsAsFormula(r.id), "a text written starts as a formula");
    return 0;
}
