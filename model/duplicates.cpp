#include "duplicates.h"

#include "searchkey.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double radiansPerUnit = std::numbers::pi / 18'000'000.0;
constexpr qint64 fullTurn = 36'000'000;

// A longitude taken into one turn, so that differences of stored values neither overflow nor
// depend on which side of the ±180° meridian a file wrote a point.
qint64 turnOf(qint64 long_) {
    return long_ % fullTurn;
}

// The cosine of a latitude as the sine of its distance from the pole, which is exactly 0 at a pole
// (where every longitude is the same place) and keeps its digits close to one.
double cosLatitude(qint64 lat) {
    const double fromPole = 9'000'000.0 - std::abs(double(lat));
    return std::sin(fromPole * radiansPerUnit);
}

quint64 mix(quint64 x) { // splitmix64's finaliser
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

quint64 cellKey(qint64 ix, qint64 iy, qint64 iz, quint64 name) {
    return mix(mix(mix(quint64(ix) ^ name) ^ quint64(iy)) ^ quint64(iz));
}

// Cells of a grid over the unit sphere's points in space, keyed by their indexes (and the name's
// hash where names count), each holding the entries that fell into it as a chain, newest first.
// Working in space rather than in latitude and longitude leaves no meridian to wrap at and no
// pole where longitude cells would have to widen without end.
class Cells {
public:
    explicit Cells(int count) : next_(size_t(count), -1) {
        size_t capacity = 16;
        while (capacity < size_t(count) * 2)
            capacity *= 2;
        slots_.assign(capacity, Slot{0, -1});
        mask_ = capacity - 1;
    }
    // The newest entry of the cell, or -1.
    int Head(quint64 key) const {
        for (size_t i = mix(key) & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.head < 0 || s.key == key)
                return s.head;
        }
    }
    int Next(int entry) const { return next_[size_t(entry)]; }
    void Add(quint64 key, int entry) {
        for (size_t i = mix(key) & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.head < 0 || s.key == key) {
                next_[size_t(entry)] = s.head;
                s = Slot{key, entry};
                return;
            }
        }
    }

private:
    struct Slot {
        quint64 key;
        int head;
    };
    std::vector<Slot> slots_;
    std::vector<int> next_;
    size_t mask_ = 0;
};

} // namespace

double GreatCircleMetres(qint64 long1, qint64 lat1, qint64 long2, qint64 lat2) {
    qint64 dl = turnOf(long2) - turnOf(long1);
    if (dl > fullTurn / 2)
        dl -= fullTurn;
    else if (dl < -fullTurn / 2)
        dl += fullTurn;
    const double dPhi = (double(lat2) - double(lat1)) * radiansPerUnit;
    const double sPhi = std::sin(dPhi / 2);
    const double sLambda = std::sin(double(dl) * radiansPerUnit / 2);
    const double a = sPhi * sPhi + cosLatitude(lat1) * cosLatitude(lat2) * sLambda * sLambda;
    return 2 * kEarthRadiusMetres * std::asin(std::sqrt(std::clamp(a, 0.0, 1.0)));
}

QByteArray DuplicateNameKey(QStringView name) {
    return SearchKey(name.trimmed());
}

void TDuplicateEntries::Reserve(int count, qsizetype keyBytes) {
    entries_.reserve(size_t(count));
    keys_.reserve(keyBytes);
}

void TDuplicateEntries::Add(qint64 long_, qint64 lat, QByteArrayView nameKey) {
    const qsizetype start = keys_.size();
    keys_.append(nameKey);
    entries_.push_back(Entry{long_, lat, start, size_t(nameKey.size())});
}

bool TDuplicateEntries::Match(int i, int j, const TDuplicateRule& rule) const {
    if (rule.sameName && Key(i) != Key(j))
        return false;
    const Entry& a = entries_[size_t(i)];
    const Entry& b = entries_[size_t(j)];
    const double metres = rule.metres > 0 ? rule.metres : 0.0; // NaN too
    return GreatCircleMetres(a.long_, a.lat, b.long_, b.lat) <= metres;
}

std::vector<bool> FindDuplicates(const TDuplicateEntries& entries, const TDuplicateRule& rule) {
    const int n = entries.Count();
    std::vector<bool> duplicate(static_cast<size_t>(n));
    if (n < 2)
        return duplicate;
    // Two points on the unit sphere within the distance are at most `reach` apart along each axis
    // in space; the margin covers rounding in the positions and in the distance. Cells twice that
    // wide put a point's neighbours in at most two cells along each axis.
    const double metres = rule.metres > 0 ? std::min(rule.metres, std::numbers::pi * kEarthRadiusMetres) : 0.0;
    const double chord = 2 * std::sin(metres / (2 * kEarthRadiusMetres));
    const double reach = chord * (1 + 1e-9) + 1e-9;
    const double cell = 2 * reach;
    const std::hash<std::string_view> hashName;
    Cells cells(n);
    for (int j = 0; j < n; ++j) {
        const double phi = double(entries.Lat(j)) * radiansPerUnit;
        const double lambda = double(turnOf(entries.Long(j))) * radiansPerUnit;
        const double cosPhi = cosLatitude(entries.Lat(j));
        const double p[3] = {cosPhi * std::cos(lambda), cosPhi * std::sin(lambda), std::sin(phi)};
        qint64 low[3], high[3];
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = qint64(std::floor((p[axis] - reach) / cell));
            high[axis] = qint64(std::floor((p[axis] + reach) / cell));
        }
        const quint64 name = rule.sameName ? quint64(hashName(entries.Key(j))) : 0;
        bool found = false;
        for (qint64 ix = low[0]; ix <= high[0] && !found; ++ix)
            for (qint64 iy = low[1]; iy <= high[1] && !found; ++iy)
                for (qint64 iz = low[2]; iz <= high[2] && !found; ++iz)
                    for (int i = cells.Head(cellKey(ix, iy, iz, name)); i >= 0 && !found; i = cells.Next(i))
                        found = entries.Match(i, j, rule);
        duplicate[size_t(j)] = found;
        cells.Add(cellKey(qint64(std::floor(p[0] / cell)), qint64(std::floor(p[1] / cell)),
                          qint64(std::floor(p[2] / cell)), name),
                  j);
    }
    return duplicate;
}
