#include "ov2reader.h"

#include "checklist.h"
#include "codepage.h"
#include "error.h"
#include "readfile.h"
#include "recordtext.h"
#include "trim.h"

TLoadResult ReadOV2(QByteArrayView data, TCheckList& lv, TPOIList& records) {
    const TRecordText text;
    TRecordStrings strings;
    const bool damaged = ForEachOV2Record(data, [&](const TOV2Record& r) {
        if (text.ByTable()) {
            // The item shows what the record strings give; no text of its own is needed.
            strings.MakeFrom8Bit(text, r.name, r.id);
            AddPOIRecord(lv, records, strings.Name(), strings.Id(), r.long_, r.lat);
        } else {
            AddPOI(lv, records, Trimmed(From8Bit(r.name)), Trimmed(From8Bit(r.id)), r.long_, r.lat);
        }
        return true;
    });
    return {true, damaged};
}

TLoadResult LoadOV2(TCheckList& lv, TPOIList& records, const QString& fileName) {
    BeginLoading(lv, records);
    const TFileContent content(fileName);
    return content.Checked([&] { return ReadOV2(content.View(), lv, records); });
}
