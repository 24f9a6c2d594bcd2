// The download reader on content as it would come from a file: parsing and the repairs, which
// raise only PinmarqError.
#include "dump.h"
#include "error.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    TCheckList lv;
    TPOIList records;
    try {
        const bool parsed = ParseDump(input, lv, records, QStringLiteral("fuzz.txt"));
        fuzzCheck(parsed || records.IsEmpty(), "entries from a text that is no JSON");
        fuzzCheck(lv.Count() == records.Count(), "items and records differ in number");
    } catch (const PinmarqError&) {
    }
    return 0;
}
