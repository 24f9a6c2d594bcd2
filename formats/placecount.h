#pragma once

#include <QtGlobal>
#include <cstdint>
#include <span>
#include <vector>

// A place in 1e-5 degree.
struct TPlace {
    qint32 long_;
    qint32 lat;
};

// How many of a fixed set of places lie in a box, asked many times: the records a device reads are
// counted over screens centred on every POI of a list, and testing each screen against each area
// record would cost the POIs times the areas. The places are ordered by longitude, and their ranks
// by latitude are kept in a wavelet matrix, so that a count costs about 4 log2(n) bit ranks.
class TPlaceCounter {
public:
    explicit TPlaceCounter(std::vector<TPlace> places);

    qint64 Count() const { return qint64(longs_.size()); }
    // The places with minLong <= long <= maxLong and minLat <= lat <= maxLat.
    qint64 In(qint64 minLong, qint64 maxLong, qint64 minLat, qint64 maxLat) const;

private:
    // One level of the matrix: a bit of every place's rank, with the ones before each word.
    struct Level {
        std::vector<quint64> bits;
        std::vector<quint32> onesBefore;
        quint32 zeros = 0;
        quint32 ones(quint32 i) const {
            const quint64 mask = (quint64(1) << (i & 63)) - 1;
            return onesBefore[i >> 6] + quint32(__builtin_popcountll(bits[i >> 6] & mask));
        }
    };
    // The places among the positions [from, to) of the order by longitude whose rank is below `rank`.
    qint64 below(quint32 from, quint32 to, quint32 rank) const;

    std::vector<qint32> longs_; // ascending
    std::vector<qint32> lats_;  // ascending
    std::vector<Level> levels_; // the highest bit of the ranks first
};
