// The check and the area index: the check takes any bytes, and finds a fault wherever the reader
// stops or skips; an indexed file written from what was read passes the check and reads back to
// the same records.
#include "fuzz_common.h"
#include "ov2check.h"
#include "ov2index.h"
#include "ov2reader.h"
#include "ov2writer.h"

#include <algorithm>

namespace {

std::vector<FuzzRecord> sorted(std::vector<FuzzRecord> records) {
    std::sort(records.begin(), records.end(), [](const FuzzRecord& a, const FuzzRecord& b) {
        return std::tie(a.name, a.id, a.long_, a.lat) < std::tie(b.name, b.id, b.long_, b.lat);
    });
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const TOV2Check check = CheckOV2(input, 1252);
    const TReadResult read = ReadOV2(input);
    fuzzCheck(check.pois.count == read.records.Count(), "the check counts other POIs than the reader reads");
    fuzzCheck(!read.damaged || check.Wrong(), "the reader skipped or stopped where the check found no fault");
    if (read.records.Count() == 0)
        return 0;

    const QByteArray plain = OV2Bytes(read.records, POIBounds(read.records), TOptions{});
    const QByteArray indexed = IndexedOV2Bytes(read.records, TOptions{});
    const TOV2Check indexedCheck = CheckOV2(indexed, 1252);
    // Names are the input's: only they may be faults.
    fuzzCheck(!indexedCheck.outside && !indexedCheck.badAreaSizes && !indexedCheck.badLengths &&
                  !indexedCheck.cutShort && !indexedCheck.deleted && !indexedCheck.unknownTypes,
              "the indexed file has faults");
    fuzzCheck(indexedCheck.pois.count == read.records.Count(), "the indexed file holds other POIs");
    fuzzCheck(indexedCheck.recordsRead == CheckOV2(plain, 1252).indexedRecordsRead,
              "the indexed file reads other than the check figured for it");
    const TReadResult back = ReadOV2(indexed);
    fuzzCheck(!back.damaged, "the indexed file reads as damaged");
    fuzzCheck(sorted(fuzzRecords(back.records)) == sorted(fuzzRecords(ReadOV2(plain).records)),
              "the indexed file reads back to other records");
    return 0;
}
