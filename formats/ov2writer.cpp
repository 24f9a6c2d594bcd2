/*
 * Serialises POI records into OV2 bytes appended to a sink. The area record comes first but needs
 * the final size, so its 21 bytes are reserved on construction and overwritten by Finish once the
 * records have been added with Add. Field writes go through an unchecked cursor, so each caller
 * must provide exactly the room its record takes.
 */
#include "ov2writer.h"

#include "replacefile.h"
#include "writeprogress.h"

#include <QtEndian>
#include <algorithm>

namespace {

// One type byte and five 32-bit fields, 1 + 5 * 4; it must match what WriteOV2AreaRecord writes.
constexpr qsizetype areaRecordSize = 21;

class Output {
public:
    explicit Output(char* p) : p_(p) {}
    char* end() const { return p_; }
    void byte(char b) { *p_++ = b; }
    // Coordinates are stored as their low 32 bits, which is the value itself for any valid input.
    void int32(qint64 value) {
        qToLittleEndian(static_cast<quint32>(value), p_);
        p_ += 4;
    }
    // A zero byte inside would end the string early and shift every later field, so it is
    // written as "?".
    void string(QByteArrayView s) {
        std::replace_copy(s.begin(), s.end(), p_, '\0', '?');
        p_ += s.size();
        *p_++ = '\0';
    }

private:
    char* p_;
};

} // namespace

// The start is taken before the reservation, so the area record counts in the block size while
// earlier content of the sink does not.
TOV2Output::TOV2Output(TByteSink& out, const TOptions& options)
    : out_(out), options_(options), start_(out.Size()) {
    out_.Bytes().resize(out_.Bytes().size() + areaRecordSize); // filled in by Finish
}

void TOV2Output::Add(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat) {
    const bool extended = !options_.NoExtEntries && !id.isEmpty();
    // The size covers the type byte, three 32-bit fields and a terminator per string: 13 + 1 for a
    // plain record, 13 + 3 for an extended one. A name of 5 bytes with an id of 3 gives 24.
    // Replacing zero bytes one for one keeps this exact.
    const qsizetype size = extended ? 16 + name.size() + id.size() : 14 + name.size();
    Output out(out_.Room(size));
    out.byte(extended ? 3 : 2);
    out.int32(size);
    out.int32(long_);
    out.int32(lat);
    out.string(name);
    if (extended) {
        out.string(id);
        out.byte(0); // the empty third string
    }
    out_.Commit(out.end());
}

char* WriteOV2AreaRecord(char* at, qint64 blockSize, const TPOIBounds& box) {
    Output out(at);
    out.byte(1);
    out.int32(blockSize);
    out.int32(box.maxLong);
    out.int32(box.maxLat);
    out.int32(box.minLong);
    out.int32(box.minLat);
    return out.end();
}

void TOV2Output::Finish(const TPOIBounds& bounds) {
    QByteArray area(areaRecordSize, Qt::Uninitialized);
    // With a single plain record named by 5 bytes the size is 21 + 19 = 40.
    WriteOV2AreaRecord(area.data(), out_.Size() - start_, bounds);
    out_.Overwrite(start_, area);
}

void WriteOV2(TByteSink& out, const TPOIList& records, const TPOIBounds& bounds, const TOptions& options) {
    TOV2Output ov2(out, options);
    AddEachRecord(ov2, records);
    ov2.Finish(bounds);
}

QByteArray OV2Bytes(const TPOIList& records, const TPOIBounds& bounds, const TOptions& options) {
    TByteSink sink;
    WriteOV2(sink, records, bounds, options);
    return sink.Bytes();
}

QString SaveOV2(const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
                const TOptions& options) {
    const TReplaceResult written = ReplaceFile(fileName, [&](TByteSink& sink) {
        WriteOV2(sink, records, bounds, options);
        return true;
    });
    return written.warning;
}
