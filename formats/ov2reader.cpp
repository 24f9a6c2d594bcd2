/*
 * Decodes the strings of each POI record the walk hands over and gathers them with their
 * coordinates, in file order.
 */
#include "ov2reader.h"

#include "codepage.h"
#include "error.h"
#include "readfile.h"
#include "recordtext.h"
#include "trim.h"

TReadResult ReadOV2(QByteArrayView data) {
    TReadResult result;
    const TRecordText text;
    TRecordStrings strings;
    result.damaged = ForEachOV2Record(data, [&](const TOV2Record& r) {
        if (text.ByTable()) {
            // The record shows what its strings give; no texts of its own are needed.
            strings.MakeFrom8Bit(text, r.name, r.id);
            result.records.Add(strings.Name(), strings.Id(), r.long_, r.lat);
        } else {
            result.AddPOI(Trimmed(From8Bit(r.name)), Trimmed(From8Bit(r.id)), r.long_, r.lat);
        }
        // Returning false would end the walk here and drop the remaining records.
        return true;
    });
    return result;
}

TReadResult LoadOV2(const QString& fileName) {
    const TFileContent content(fileName);
    // The parser works on a view, so `content` has to outlive the call.
    return content.Checked([&] { return ReadOV2(content.View()); });
}
