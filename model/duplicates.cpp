#include "duplicates.h"

#include "searchkey.h"

#include <algorithm>
#include <array>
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

// Cells of a grid in space over the unit sphere, along each axis 21 bits of a packed key: the
// smallest cells are 2^-19 wide (12 m on the Earth), so indexes stay within [-2^19 - 2, 2^19 + 2]
// with their neighbours, and adding a neighbour's offset to a key never carries into the next axis.
// Working in space rather than in latitude and longitude leaves no meridian to wrap at and no pole
// where longitude cells would have to widen without end.
constexpr int axisBits = 21;
constexpr qint64 axisOffset = qint64(1) << 20;
constexpr double smallestCell = 1.0 / (1 << 19);

quint64 packCell(const qint64 index[3]) {
    return (quint64(index[0] + axisOffset) << (2 * axisBits)) | (quint64(index[1] + axisOffset) << axisBits) |
           quint64(index[2] + axisOffset);
}

// An entry's place in the sweep: its name's hash (0 where names do not count) and cell, then itself.
struct Item {
    quint64 name;
    quint64 cell;
    int index;
    quint8 side; // whether its reach goes into the cell below (bit 0) or above (bit 1), per axis
    bool operator<(const Item& o) const {
        return name != o.name ? name < o.name : cell != o.cell ? cell < o.cell : index < o.index;
    }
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
    // No way between two points is shorter than their difference in latitude along a meridian:
    // most entries of the neighbouring cells are told apart by that alone, without the sines. (A
    // latitude beyond a pole, which no valid file holds, names a point over it; the sines decide.)
    const bool valid = std::abs(a.lat) <= 9'000'000 && std::abs(b.lat) <= 9'000'000;
    if (valid && std::abs(double(a.lat) - double(b.lat)) * radiansPerUnit * kEarthRadiusMetres >
                     metres * (1 + 1e-9) + 1e-6)
        return false;
    return GreatCircleMetres(a.long_, a.lat, b.long_, b.lat) <= metres;
}

// The entries are put in order of name hash, cell and load order. Each entry's neighbours with the
// same name hash then lie in at most 27 runs of that order, one per neighbouring cell, and these
// runs only move forward as the sweep goes through the cells: one cursor per direction finds them
// all in one pass, reading memory in order rather than probing a table at random. Within a run the
// earliest entries come first, so a duplicate is mostly known by its first comparison.
std::vector<bool> FindDuplicates(const TDuplicateEntries& entries, const TDuplicateRule& rule) {
    const int n = entries.Count();
    std::vector<bool> duplicate(static_cast<size_t>(n));
    if (n < 2)
        return duplicate;
    // Two points on the unit sphere within the distance are at most `reach` apart along each axis
    // in space; the margin covers rounding in the positions and in the distance. Cells twice that
    // wide put a point's neighbours in its own cell and at most one more along each axis.
    const double metres = rule.metres > 0 ? std::min(rule.metres, std::numbers::pi * kEarthRadiusMetres) : 0.0;
    const double chord = 2 * std::sin(metres / (2 * kEarthRadiusMetres));
    const double reach = chord * (1 + 1e-9) + 1e-9;
    const double cell = std::max(2 * reach, smallestCell);
    const std::hash<std::string_view> hashName;
    std::vector<Item> items(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        const double phi = double(entries.Lat(j)) * radiansPerUnit;
        const double lambda = double(turnOf(entries.Long(j))) * radiansPerUnit;
        const double cosPhi = cosLatitude(entries.Lat(j));
        const double p[3] = {cosPhi * std::cos(lambda), cosPhi * std::sin(lambda), std::sin(phi)};
        qint64 own[3];
        quint8 side = 0;
        for (int axis = 0; axis < 3; ++axis) {
            own[axis] = qint64(std::floor(p[axis] / cell));
            if (qint64(std::floor((p[axis] - reach) / cell)) < own[axis])
                side |= quint8(1 << (2 * axis));
            if (qint64(std::floor((p[axis] + reach) / cell)) > own[axis])
                side |= quint8(2 << (2 * axis));
        }
        items[size_t(j)] = {rule.sameName ? quint64(hashName(entries.Key(j))) : 0, packCell(own), j, side};
    }
    std::sort(items.begin(), items.end());
    // Where the run of each item's name hash and cell ends.
    std::vector<int> runEnd(static_cast<size_t>(n));
    for (int k = n - 1; k >= 0; --k) {
        const bool same = k + 1 < n && items[size_t(k)].name == items[size_t(k) + 1].name &&
                          items[size_t(k)].cell == items[size_t(k) + 1].cell;
        runEnd[size_t(k)] = same ? runEnd[size_t(k) + 1] : k + 1;
    }
    // The 27 directions, the own cell first, with a key's offset for each; and for every set of
    // sides an entry reaches beyond its cell, the directions it reaches.
    std::vector<quint64> offsets;
    std::array<std::vector<quint8>, 64> reached;
    for (int dx : {0, -1, 1})
        for (int dy : {0, -1, 1})
            for (int dz : {0, -1, 1}) {
                const int step[3] = {dx, dy, dz};
                for (int side = 0; side < 64; ++side) {
                    bool reaches = true;
                    for (int axis = 0; axis < 3; ++axis)
                        if ((step[axis] < 0 && !(side & (1 << (2 * axis)))) ||
                            (step[axis] > 0 && !(side & (2 << (2 * axis)))))
                            reaches = false;
                    if (reaches)
                        reached[size_t(side)].push_back(quint8(offsets.size()));
                }
                offsets.push_back((quint64(qint64(dx)) << (2 * axisBits)) + (quint64(qint64(dy)) << axisBits) +
                                  quint64(qint64(dz)));
            }
    // Each direction's cursor moves forward only, and only when an entry reaches that way; the run
    // it found serves the rest of the cell's entries.
    std::array<int, 27> cursor{};
    std::array<int, 27> foundFor;
    foundFor.fill(-1);
    std::array<std::pair<int, int>, 27> runs{};
    for (int group = 0; group < n; group = runEnd[size_t(group)]) {
        const Item& at = items[size_t(group)];
        for (int k = group; k < runEnd[size_t(group)]; ++k) {
            const int j = items[size_t(k)].index;
            bool found = false;
            for (const quint8 d : reached[items[size_t(k)].side]) {
                if (foundFor[d] != group) {
                    foundFor[d] = group;
                    const Item target{at.name, at.cell + offsets[d], -1, 0};
                    int& c = cursor[d];
                    while (c < n && items[size_t(c)] < target)
                        ++c;
                    const bool run = c < n && items[size_t(c)].name == target.name && items[size_t(c)].cell == target.cell;
                    runs[d] = run ? std::pair{c, runEnd[size_t(c)]} : std::pair{0, 0};
                }
                for (int m = runs[d].first; m < runs[d].second; ++m) {
                    const int i = items[size_t(m)].index;
                    if (i >= j || (found = entries.Match(i, j, rule)))
                        break;
                }
                if (found)
                    break;
            }
            duplicate[size_t(j)] = found;
        }
    }
    return duplicate;
}
