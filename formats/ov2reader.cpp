#include "ov2reader.h"

#include "checklist.h"
#include "codepage.h"
#include "error.h"
#include "readfile.h"
#include "recordtext.h"
#include "trim.h"

#include <QtEndian>
#include <cstring>

std::optional<QByteArrayView> ReadZeroTerminated(QByteArrayView data, qsizetype& pos) {
    if (pos >= data.size()) // also keeps an empty view's null pointer from memchr
        return std::nullopt;
    const char* begin = data.data() + pos;
    const void* zero = std::memchr(begin, 0, static_cast<size_t>(data.size() - pos));
    if (!zero)
        return std::nullopt;
    const qsizetype length = static_cast<const char*>(zero) - begin;
    pos += length + 1;
    return QByteArrayView(begin, length);
}

namespace {

enum RecordType : unsigned char { Deleted = 0, Area = 1, SimplePOI = 2, ExtendedPOI = 3 };
constexpr qsizetype areaRecordSize = 21;
constexpr qsizetype lengthFieldEnd = 5; // type byte and 32-bit length

quint32 uint32At(const char* p) {
    return qFromLittleEndian<quint32>(p);
}

// A POI record after its type byte: length (unused), longitude, latitude and then the strings, which
// are found by their terminators because some writers store wrong lengths. Nothing when the record
// is cut short.
std::optional<TOV2Record> readPOI(QByteArrayView data, qsizetype& pos, bool extended) {
    if (data.size() - pos < 12)
        return std::nullopt;
    TOV2Record r;
    r.long_ = static_cast<qint32>(uint32At(data.data() + pos + 4));
    r.lat = static_cast<qint32>(uint32At(data.data() + pos + 8));
    pos += 12;
    const auto name = ReadZeroTerminated(data, pos);
    if (!name)
        return std::nullopt;
    r.name = *name;
    if (extended) {
        const auto id = ReadZeroTerminated(data, pos);
        // The third string holds extra data that nothing here shows; it is read only to be skipped.
        if (!id || !ReadZeroTerminated(data, pos))
            return std::nullopt;
        r.id = *id;
    }
    return r;
}

} // namespace

bool ForEachOV2Record(QByteArrayView data, const std::function<bool(const TOV2Record&)>& record) {
    bool damaged = false;
    const qsizetype size = data.size();
    qsizetype pos = 0;
    while (pos < size) {
        const qsizetype start = pos;
        const auto type = static_cast<unsigned char>(data[pos++]);
        switch (type) {
        case Deleted: {
            if (size - pos < 4)
                return damaged;
            // A length below 5 would point back into the record or at it; step past the
            // length field instead so reading always moves forward.
            const qint64 length = uint32At(data.data() + pos);
            pos = start + qMax<qint64>(length, lengthFieldEnd);
            break;
        }
        case Area:
            // Areas are never skipped as a whole: the POIs they cover follow them.
            pos = start + areaRecordSize;
            break;
        case SimplePOI:
        case ExtendedPOI: {
            const auto r = readPOI(data, pos, type == ExtendedPOI);
            if (!r || !record(*r))
                return damaged;
            break;
        }
        default: {
            damaged = true;
            const void* next = std::memchr(data.data() + pos, SimplePOI, static_cast<size_t>(size - pos));
            pos = next ? static_cast<const char*>(next) - data.data() : size;
            break;
        }
        }
    }
    return damaged;
}

TLoadResult ReadOV2(QByteArrayView data, TCheckList& lv, TPOIList& records) {
    const TRecordText text;
    QByteArray name;
    QByteArray id;
    const bool damaged = ForEachOV2Record(data, [&](const TOV2Record& r) {
        if (text.ByTable()) {
            // The item shows what the record strings give; no text of its own is needed.
            name.truncate(0);
            id.truncate(0);
            text.appendFrom8Bit(name, r.name);
            text.appendFrom8Bit(id, r.id);
            AddPOIRecord(lv, records, name, id, r.long_, r.lat);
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
    return ReadOV2(content.View(), lv, records);
}
