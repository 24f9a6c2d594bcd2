/*
 * Counts the places inside a box without visiting them one by one. The constructor sorts by
 * longitude, replaces each latitude by its rank and splits the ranks into bit levels. In turns the
 * box into a range of positions and a range of ranks, and subtracts two calls of below, which
 * descends the levels. Nothing changes after construction.
 */
#include "placecount.h"

#include <algorithm>

TPlaceCounter::TPlaceCounter(std::vector<TPlace> places) {
    std::sort(places.begin(), places.end(),
              [](const TPlace& a, const TPlace& b) { return a.long_ < b.long_; });
    const size_t n = places.size();
    longs_.reserve(n);
    lats_.reserve(n);
    for (const TPlace& p : places) {
        longs_.push_back(p.long_);
        lats_.push_back(p.lat);
    }
    std::sort(lats_.begin(), lats_.end());
    // A place's rank is the number of latitudes below its own: equal latitudes share one, so that
    // the latitudes of a range are the ranks of a range.
    std::vector<quint32> ranks(n);
    // Latitudes 10, 20, 20, 30 get the ranks 0, 1, 1, 3.
    for (size_t i = 0; i < n; ++i)
        ranks[i] = quint32(std::lower_bound(lats_.begin(), lats_.end(), places[i].lat) - lats_.begin());
    places = {};
    int bits = 0;
    // Enough bits for the highest possible rank, n - 1: 5 places take 3 bits, while 0 or 1 place
    // takes none and leaves no levels.
    while ((quint64(1) << bits) < n)
        ++bits;
    levels_.resize(size_t(bits));
    std::vector<quint32> next(n);
    for (int level = 0; level < bits; ++level) {
        const int bit = bits - 1 - level;
        Level& v = levels_[size_t(level)];
        // The extra word lets ones(n) be asked for when n is a multiple of 64.
        v.bits.assign(n / 64 + 1, 0);
        v.onesBefore.assign(n / 64 + 1, 0);
        for (size_t i = 0; i < n; ++i)
            v.bits[i >> 6] |= quint64((ranks[i] >> bit) & 1) << (i & 63);
        quint32 ones = 0;
        for (size_t w = 0; w < v.bits.size(); ++w) {
            v.onesBefore[w] = ones;
            ones += quint32(__builtin_popcountll(v.bits[w]));
        }
        v.zeros = quint32(n) - ones;
        // The next level holds the ranks with this bit 0 first, then those with 1, each in order.
        size_t zero = 0;
        size_t one = v.zeros;
        for (size_t i = 0; i < n; ++i)
            next[(ranks[i] >> bit) & 1 ? one++ : zero++] = ranks[i];
        ranks.swap(next);
    }
}

qint64 TPlaceCounter::below(quint32 from, quint32 to, quint32 rank) const {
    const int bits = int(levels_.size());
    // A rank of n can need one bit more than the levels hold, as 4 does with 4 places; every place
    // is then below it.
    if (quint64(rank) >> bits != 0)
        return to - from;
    qint64 count = 0;
    for (int level = 0; level < bits && from < to; ++level) {
        const Level& v = levels_[size_t(level)];
        const quint32 onesFrom = v.ones(from);
        const quint32 onesTo = v.ones(to);
        // Places still in the range share the higher bits of `rank`. On a 1 bit, those with 0 are
        // counted and those with 1 followed; on a 0 bit, those with 1 are larger and dropped. For
        // ranks 3, 0, 1, 1 and `rank` 3, the first level counts 3 and the second none. Places left
        // at the end equal `rank` and stay uncounted.
        if ((rank >> (bits - 1 - level)) & 1) {
            count += (to - from) - (onesTo - onesFrom); // those with a 0 here are below
            from = v.zeros + onesFrom;
            to = v.zeros + onesTo;
        } else {
            from -= onesFrom;
            to -= onesTo;
        }
    }
    return count;
}

qint64 TPlaceCounter::In(qint64 minLong, qint64 maxLong, qint64 minLat, qint64 maxLat) const {
    // Comparing as qint64 lets limits lie outside the qint32 range.
    const auto first = [](const std::vector<qint32>& v, qint64 min) {
        return quint32(std::partition_point(v.begin(), v.end(), [&](qint32 x) { return x < min; }) -
                       v.begin());
    };
    const auto after = [](const std::vector<qint32>& v, qint64 max) {
        return quint32(std::partition_point(v.begin(), v.end(), [&](qint32 x) { return x <= max; }) -
                       v.begin());
    };
    const quint32 from = first(longs_, minLong);
    const quint32 to = after(longs_, maxLong);
    const quint32 low = first(lats_, minLat);
    const quint32 high = after(lats_, maxLat);
    if (from >= to || low >= high)
        return 0;
    // For latitudes 10, 20, 20, 30 and limits 15 to 20, low is 1 and high is 3, which takes in
    // both ranks of 1.
    return below(from, to, high) - below(from, to, low);
}
