// The download reader on content as it would come from a file: parsing and the repairs, which
// raise only PinmarqError.
#include "dump.h"
#include "error.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    TReadResult read;
    try {
        const bool parsed = ParseDump(input, read, QStringLiteral("fuzz.txt"));
        fuzzCheck(parsed || read.records.IsEmpty(), "entries from a text that is no JSON");
        for (size_t i = 0; i < read.shown.size(); ++i)
            fuzzCheck(read.shown[i].record < read.records.Count() && (i == 0 || read.shown[i - 1].record < read.shown[i].record),
                      "shown texts out of order or without a record");
    } catch (const PinmarqError&) {
    }
    return 0;
}
