/*
 * Checks the decoded world by its shape counts, its extent and a few points known to be land or
 * sea, then feeds the decoder damaged bytes. Both tests go through the real decoder, the first by
 * way of the compiled-in data.
 */
#include "error.h"
#include "mercator.h"
#include "worldoutlines.h"

#include <gtest/gtest.h>

namespace {

TEST(WorldOutlines, BuiltInWorldHasLandAndBorders) {
    const WorldOutlines& world = worldOutlines();
    EXPECT_EQ(world.land.size(), 1432u);
    EXPECT_EQ(world.borders.size(), 362u);
    // The land reaches from date line to date line and down to Antarctica (clipped at 85°).
    QRectF all;
    for (const WorldShape& ring : world.land)
        all = all.isNull() ? ring.bounds : all.united(ring.bounds);
    EXPECT_NEAR(all.left(), 0, 1e-6);
    EXPECT_NEAR(all.right(), 1, 1e-6);
    EXPECT_NEAR(all.bottom(), worldBottom(), 1e-9);
    // Some ring holds Berlin's and none the middle of the Pacific: a ray-casting count.
    auto inside = [&](QPointF p) {
        int crossings = 0;
        for (const WorldShape& ring : world.land) {
            if (!ring.bounds.contains(p))
                continue;
            // The edge from the last point to the first is counted too, as j starts at the last.
            // An edge with both ends at one height fails the first test below, which keeps the
            // division from a zero divisor.
            for (size_t i = 0, j = ring.points.size() - 1; i < ring.points.size(); j = i++) {
                const QPointF a = ring.points[i], b = ring.points[j];
                if ((a.y() > p.y()) != (b.y() > p.y()) && p.x() < a.x() + (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()))
                    ++crossings;
            }
        }
        return crossings % 2 == 1;
    };
    EXPECT_TRUE(inside(worldFromDegrees(13.40495, 52.52001)));
    EXPECT_TRUE(inside(worldFromDegrees(-100, 40)));
    EXPECT_FALSE(inside(worldFromDegrees(-150, 0)));
    EXPECT_FALSE(inside(worldFromDegrees(-30, 30)));
}

TEST(WorldOutlines, DamagedDataIsRefused) {
    // Four bytes of mark, four of version and 32 for the transform make 40 bytes; two zero counts
    // bring a valid empty world to 48.
    const QByteArray header = QByteArray("PMQW") + QByteArray::fromHex("01000000") + QByteArray(32, '\0');
    const QByteArray empty = header + QByteArray(8, '\0');
    EXPECT_TRUE(decodeWorldOutlines(empty).land.empty());
    // The shape that is a point short claims two points, but its bytes 02 02 hold one, (1, 1). The
    // absurd count starts with ten bytes that have the continuation bit set, so varint() gives up
    // before the eleventh.
    const QByteArray cases[] = {
        QByteArray("PMQX") + empty.mid(4),                                    // not ours
        QByteArray("PMQW") + QByteArray::fromHex("02000000") + empty.mid(8),  // a later layout
        empty.left(empty.size() - 1),                                         // cut short
        empty + '\0',                                                         // trailing bytes
        header + QByteArray::fromHex("01000000") + QByteArray::fromHex("02") + QByteArray::fromHex("0202"), // a point short
        header + QByteArray::fromHex("01000000") + QByteArray::fromHex("ffffffffffffffffffff01"),           // absurd count
    };
    for (const QByteArray& data : cases) {
        SCOPED_TRACE(data.toHex().toStdString());
        EXPECT_THROW(decodeWorldOutlines(data), PinmarqError);
    }
}

} // namespace
