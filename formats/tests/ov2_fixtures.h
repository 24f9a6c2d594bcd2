#pragma once

#include <QByteArray>
#include <QtEndian>

// Builders for OV2 records, so that fixtures show their structure instead of raw hex.
namespace ov2 {

inline QByteArray le32(quint32 v) {
    QByteArray b(4, Qt::Uninitialized);
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray simple(qint32 long_, qint32 lat, const QByteArray& name) {
    return QByteArray(1, '\x02') + le32(quint32(14 + name.size())) + le32(quint32(long_)) +
           le32(quint32(lat)) + name + QByteArray(1, '\0');
}

// `length` overrides the length field, which readers must not trust.
inline QByteArray simpleWithLength(quint32 length, qint32 long_, qint32 lat, const QByteArray& name) {
    return QByteArray(1, '\x02') + le32(length) + le32(quint32(long_)) + le32(quint32(lat)) + name +
           QByteArray(1, '\0');
}

inline QByteArray extended(qint32 long_, qint32 lat, const QByteArray& name, const QByteArray& id,
                           const QByteArray& third = {}) {
    return QByteArray(1, '\x03') + le32(quint32(15 + name.size() + id.size() + third.size() + 1)) +
           le32(quint32(long_)) + le32(quint32(lat)) + name + QByteArray(1, '\0') + id + QByteArray(1, '\0') +
           third + QByteArray(1, '\0');
}

// A deleted record of `length` bytes, or a shorter one holding only its type and length field.
inline QByteArray deleted(quint32 length) {
    return QByteArray(1, '\0') + le32(length) + QByteArray(length > 5 ? length - 5 : 0, '\x02');
}

inline QByteArray area(quint32 size, qint32 maxLong, qint32 maxLat, qint32 minLong, qint32 minLat) {
    return QByteArray(1, '\x01') + le32(size) + le32(quint32(maxLong)) + le32(quint32(maxLat)) +
           le32(quint32(minLong)) + le32(quint32(minLat));
}

} // namespace ov2
