#pragma once

#include "bytescan.h"
#include "fileformats.h"

#include <QByteArrayView>
#include <QtEndian>
#include <cstring>
#include <optional>

// Reads a TomTom OV2 file. Types 2 and 3 become POIs; deleted (0) and area (1) records are stepped
// over; an unknown type marks the result damaged and reading resumes at the next byte 02. A record
// the end of the file cuts short is dropped and marks the result damaged: the file was cut short.
// Raises a PinmarqError only when the file cannot be read.
TReadResult LoadOV2(const QString& fileName);

// The same for the content of a file already in memory.
TReadResult ReadOV2(QByteArrayView data);

// One POI record as the file holds it: strings untrimmed, in the system code page.
struct TOV2Record {
    QByteArrayView name;
    QByteArrayView id; // empty in simple records
    qint32 long_;
    qint32 lat;
};
// Calls `record` (bool(const TOV2Record&)) for every POI record of the file, in file order, until it
// returns false; true when the file is damaged. A template, since it runs once per record.
template <class Record> bool ForEachOV2Record(QByteArrayView data, Record&& record);

// The bytes from `pos` up to the next zero byte, after which `pos` then stands. Without a zero byte
// before the end the record is incomplete: nothing is returned and `pos` stays.
inline std::optional<QByteArrayView> ReadZeroTerminated(QByteArrayView data, qsizetype& pos) {
    if (pos >= data.size()) // also keeps an empty view's null pointer out of the arithmetic
        return std::nullopt;
    const char* begin = data.data() + pos;
    const char* end = data.data() + data.size();
    const char* zero = FindFirstOf<0>(begin, end);
    if (zero == end)
        return std::nullopt;
    const qsizetype length = zero - begin;
    pos += length + 1;
    return QByteArrayView(begin, length);
}

namespace ov2 {

enum RecordType : unsigned char { Deleted = 0, Area = 1, SimplePOI = 2, ExtendedPOI = 3 };
constexpr qsizetype areaRecordSize = 21;
constexpr qsizetype lengthFieldEnd = 5; // type byte and 32-bit length

inline quint32 uint32At(const char* p) {
    return qFromLittleEndian<quint32>(p);
}

// A POI record after its type byte: length (unused), longitude, latitude and then the strings, which
// are found by their terminators because some writers store wrong lengths. Nothing when the record
// is cut short.
inline std::optional<TOV2Record> readPOI(QByteArrayView data, qsizetype& pos, bool extended) {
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

} // namespace ov2

template <class Record> bool ForEachOV2Record(QByteArrayView data, Record&& record) {
    using namespace ov2;
    bool damaged = false;
    const qsizetype size = data.size();
    qsizetype pos = 0;
    while (pos < size) {
        const qsizetype start = pos;
        const auto type = static_cast<unsigned char>(data[pos++]);
        switch (type) {
        case Deleted: {
            if (size - pos < 4)
                return true;
            // A length below 5 would point back into the record or at it; step past the
            // length field instead so reading always moves forward.
            const qint64 length = uint32At(data.data() + pos);
            pos = start + qMax<qint64>(length, lengthFieldEnd);
            if (pos > size)
                return true;
            break;
        }
        case Area:
            // Areas are never skipped as a whole: the POIs they cover follow them.
            pos = start + areaRecordSize;
            if (pos > size)
                return true;
            break;
        case SimplePOI:
        case ExtendedPOI: {
            const auto r = readPOI(data, pos, type == ExtendedPOI);
            if (!r)
                return true;
            if (!record(*r))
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
