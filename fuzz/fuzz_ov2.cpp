// The OV2 reader: the list path (ReadOV2) and the converter's record path (ForEachOV2Record with the
// record strings) give the same entries.
#include "fuzz_common.h"
#include "ov2reader.h"
#include "recordtext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const TReadResult loaded = ReadOV2(input);
    const TPOIList& records = loaded.records;

    std::vector<FuzzRecord> streamed;
    const TRecordText text;
    const bool damaged = ForEachOV2Record(input, [&](const TOV2Record& r) {
        FuzzRecord f{{}, {}, r.long_, r.lat};
        text.appendFrom8Bit(f.name, r.name);
        text.appendFrom8Bit(f.id, r.id);
        streamed.push_back(f);
        return true;
    });
    fuzzCheck(damaged == loaded.damaged, "damaged flags differ");
    fuzzCheck(streamed == fuzzRecords(records), "list and record paths differ");
    return 0;
}
