/*
 * Turns a compact byte layout into land rings and border lines in world units: a mark, a version,
 * four doubles of transform, then two lists of shapes. Reader walks the bytes once and throws at
 * the first thing that does not fit, so a world is returned whole or not at all. worldOutlines()
 * does this for the compiled-in data and keeps the result.
 */
#include "worldoutlines.h"

#include "error.h"
#include "mercator.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

// Reads front to back from bytes it does not own, so they must outlive it.
class Reader {
public:
    explicit Reader(QByteArrayView data) : data_(data) {}

    void expect(QByteArrayView bytes) {
        if (data_.size() - pos_ < bytes.size() || data_.sliced(pos_, bytes.size()) != bytes)
            fail();
        pos_ += bytes.size();
    }
    quint32 u32() {
        need(4);
        const quint32 v = qFromLittleEndian<quint32>(data_.data() + pos_);
        pos_ += 4;
        return v;
    }
    double f64() {
        need(8);
        const quint64 bits = qFromLittleEndian<quint64>(data_.data() + pos_);
        pos_ += 8;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    quint64 varint() {
        quint64 v = 0;
        // Seven bits a byte, lowest first: AC 02 gives 44 + 256 = 300. If the tenth byte still
        // asks for more, the data is damaged.
        for (int shift = 0; shift < 64; shift += 7) {
            need(1);
            const quint8 byte = quint8(data_[pos_++]);
            v |= quint64(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return v;
        }
        fail();
    }
    qint64 zigzag() {
        const quint64 v = varint();
        // The lowest bit carries the sign: 0, 1, 2, 3 stand for 0, -1, 1, -2.
        return qint64(v >> 1) ^ -qint64(v & 1);
    }
    bool atEnd() const { return pos_ == data_.size(); }
    [[noreturn]] static void fail() { throw PinmarqError(QStringLiteral("The built-in world map is damaged.")); }

private:
    void need(qsizetype n) {
        if (data_.size() - pos_ < n)
            fail();
    }

    QByteArrayView data_;
    qsizetype pos_ = 0;
};

struct Transform {
    double scaleX, scaleY, translateX, translateY;
};

std::vector<WorldShape> readShapes(Reader& in, const Transform& t) {
    const quint32 count = in.u32();
    std::vector<WorldShape> shapes;
    for (quint32 s = 0; s < count; ++s) {
        const quint64 points = in.varint();
        // Every point takes at least two bytes, so a count beyond the data is damage, not a size
        // to reserve.
        if (points > (1u << 24))
            Reader::fail();
        WorldShape shape;
        shape.points.reserve(size_t(points));
        // Points are stored as steps from the one before, starting from 0 in each shape: steps of
        // 5 and -2 give 5 and 3. Summing whole numbers keeps rounding errors from piling up along
        // a ring.
        qint64 x = 0, y = 0;
        // The bounds start inside out, so that the first point within 0 to 1 sets all four sides.
        double left = 1, top = 1, right = 0, bottom = 0;
        for (quint64 p = 0; p < points; ++p) {
            x += in.zigzag();
            y += in.zigzag();
            const QPointF w = worldFromDegrees(double(x) * t.scaleX + t.translateX, double(y) * t.scaleY + t.translateY);
            left = std::min(left, w.x());
            right = std::max(right, w.x());
            top = std::min(top, w.y());
            bottom = std::max(bottom, w.y());
            shape.points.push_back(w);
        }
        shape.bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

} // namespace

// Outside any namespace: Q_INIT_RESOURCE declares the resource's initialiser where it stands, and
// a static library's resource is linked only when something refers to it.
static QByteArray builtInWorld() {
    Q_INIT_RESOURCE(world);
    QFile file(QStringLiteral(":/map/world.bin"));
    if (!file.open(QIODevice::ReadOnly))
        Reader::fail();
    return file.readAll();
}

WorldOutlines decodeWorldOutlines(QByteArrayView data) {
    Reader in(data);
    in.expect("PMQW");
    if (in.u32() != 1)
        Reader::fail();
    Transform t;
    t.scaleX = in.f64();
    t.scaleY = in.f64();
    t.translateX = in.f64();
    t.translateY = in.f64();
    WorldOutlines world;
    world.land = readShapes(in, t);
    world.borders = readShapes(in, t);
    if (!in.atEnd())
        Reader::fail();
    return world;
}

const WorldOutlines& worldOutlines() {
    // If decoding throws, the static stays unset and the next call tries again.
    static const WorldOutlines world = decodeWorldOutlines(builtInWorld());
    return world;
}
