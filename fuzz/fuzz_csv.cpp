// The CSV reader: any input gives entries or a PinmarqError; what it read, written and read again,
// gives the same entries.
#include "csvreader.h"
#include "csvwriter.h"
#include "error.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    TPOIList records;
    try {
        records = ReadCSV(input, QStringLiteral("fuzz.csv")).records;
    } catch (const PinmarqError&) {
        return 0;
    }
    const TPOIList back = ReadCSV(CSVBytes(records), QStringLiteral("back.csv")).records;
    fuzzCheck(fuzzRecords(back) == fuzzRecords(records), "written and read again differs");
    return 0;
}
