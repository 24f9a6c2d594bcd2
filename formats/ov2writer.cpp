#include "ov2writer.h"

#include "replacefile.h"

#include <QtEndian>
#include <algorithm>

namespace {

constexpr qsizetype areaRecordSize = 21;

bool extended(const TPOIData& record, const TOptions& options) {
    return !options.NoExtEntries && !record.id.isEmpty();
}

qsizetype recordSize(const TPOIData& record, const TOptions& options) {
    return extended(record, options) ? 16 + record.name.size() + record.id.size() : 14 + record.name.size();
}

class Output {
public:
    explicit Output(char* p) : p_(p) {}
    void byte(char b) { *p_++ = b; }
    // Coordinates are stored as their low 32 bits, which is the value itself for any valid input.
    void int32(qint64 value) {
        qToLittleEndian(static_cast<quint32>(value), p_);
        p_ += 4;
    }
    // A zero byte inside would end the string early and shift every later field, so it is
    // written as "?".
    void string(const QByteArray& s) {
        std::replace_copy(s.begin(), s.end(), p_, '\0', '?');
        p_ += s.size();
        *p_++ = '\0';
    }

private:
    char* p_;
};

} // namespace

QByteArray OV2Bytes(const TPOIList& records, const TPOIBounds& bounds, const TOptions& options) {
    qsizetype size = areaRecordSize;
    for (const auto& r : records)
        size += recordSize(*r, options);
    QByteArray bytes(size, Qt::Uninitialized);
    Output out(bytes.data());
    out.byte(1);
    out.int32(size);
    out.int32(bounds.maxLong);
    out.int32(bounds.maxLat);
    out.int32(bounds.minLong);
    out.int32(bounds.minLat);
    for (const auto& r : records) {
        const bool ext = extended(*r, options);
        out.byte(ext ? 3 : 2);
        out.int32(recordSize(*r, options));
        out.int32(r->long_);
        out.int32(r->lat);
        out.string(r->name);
        if (ext) {
            out.string(r->id);
            out.byte(0); // the empty third string
        }
    }
    return bytes;
}

void SaveOV2(const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
             const TOptions& options) {
    ReplaceFile(fileName, OV2Bytes(records, bounds, options));
}
