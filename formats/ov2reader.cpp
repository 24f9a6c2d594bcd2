#include "ov2reader.h"

#include "checklist.h"
#include "codepage.h"
#include "error.h"
#include "readfile.h"
#include "trim.h"

#include <QtEndian>
#include <cstring>

std::optional<QByteArrayView> ReadZeroTerminated(QByteArrayView data, qsizetype& pos) {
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
// are found by their terminators because some writers store wrong lengths. False when the record
// is cut short.
bool readPOI(QByteArrayView data, qsizetype& pos, bool extended, TCheckList& lv, TPOIList& records) {
    if (data.size() - pos < 12)
        return false;
    const auto long_ = static_cast<qint32>(uint32At(data.data() + pos + 4));
    const auto lat = static_cast<qint32>(uint32At(data.data() + pos + 8));
    pos += 12;
    const auto name = ReadZeroTerminated(data, pos);
    if (!name)
        return false;
    std::optional<QByteArrayView> id = QByteArrayView();
    if (extended) {
        id = ReadZeroTerminated(data, pos);
        // The third string holds extra data that nothing here shows; it is read only to be skipped.
        if (!id || !ReadZeroTerminated(data, pos))
            return false;
    }
    AddPOI(lv, records, Trimmed(From8Bit(*name)), Trimmed(From8Bit(*id)), long_, lat);
    return true;
}

} // namespace

TLoadResult ReadOV2(QByteArrayView data, TCheckList& lv, TPOIList& records) {
    TLoadResult result{true, false};
    const qsizetype size = data.size();
    qsizetype pos = 0;
    try {
        while (pos < size) {
            const qsizetype start = pos;
            const auto type = static_cast<unsigned char>(data[pos++]);
            switch (type) {
            case Deleted: {
                if (size - pos < 4)
                    return result;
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
            case ExtendedPOI:
                if (!readPOI(data, pos, type == ExtendedPOI, lv, records))
                    return result;
                break;
            default: {
                result.damaged = true;
                const void* next = std::memchr(data.data() + pos, SimplePOI, static_cast<size_t>(size - pos));
                pos = next ? static_cast<const char*>(next) - data.data() : size;
                break;
            }
            }
        }
    } catch (const PinmarqError&) {
        // A conversion that fails mid-file ends reading like a record cut short: the POIs read so far stay.
    }
    return result;
}

TLoadResult LoadOV2(TCheckList& lv, TPOIList& records, const QString& fileName) {
    lv.BeginUpdate();
    lv.Clear();
    records.Clear();
    const QByteArray data = ReadFileBytes(fileName);
    return ReadOV2(data, lv, records);
}
