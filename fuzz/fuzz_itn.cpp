// The ITN reader: any input gives stops or a PinmarqError, one flag a stop; what it read, written and
// read again, gives the same stops, the names' line breaks turned into blanks, and the flags read,
// those it found none for by their places.
#include "error.h"
#include "fuzz_common.h"
#include "itnreader.h"
#include "itnwriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    TReadResult read;
    try {
        read = ReadITN(input, QStringLiteral("fuzz.itn"));
    } catch (const PinmarqError&) {
        return 0;
    }
    fuzzCheck(read.stopFlags.size() == size_t(read.records.Count()), "a flag for every stop");
    std::vector<FuzzRecord> expected = fuzzRecords(read.records);
    for (FuzzRecord& r : expected)
        r.name.replace('\r', ' ').replace('\n', ' ');
    const TReadResult back = ReadITN(ITNBytes(read.records, &read.stopFlags), QStringLiteral("back.itn"));
    fuzzCheck(fuzzRecords(back.records) == expected, "written and read again differs");
    fuzzCheck(back.stopFlags == RouteFlags(read.records.Count(), &read.stopFlags), "flags written and read again differ");
    return 0;
}
