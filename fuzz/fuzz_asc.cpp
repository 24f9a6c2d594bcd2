// The ASC reader: any input gives entries or a PinmarqError; what it read, written and read again,
// gives the same entries, the names' line breaks turned into blanks.
#include "ascreader.h"
#include "ascwriter.h"
#include "error.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    TPOIList records;
    try {
        records = ReadASC(input, QStringLiteral("fuzz.asc")).records;
    } catch (const PinmarqError&) {
        return 0;
    }
    std::vector<FuzzRecord> expected = fuzzRecords(records);
    for (FuzzRecord& r : expected)
        r.name.replace('\r', ' ').replace('\n', ' ');
    const TPOIList back = ReadASC(ASCBytes(records), QStringLiteral("back.asc")).records;
    fuzzCheck(fuzzRecords(back) == expected, "written and read again differs");
    return 0;
}
