#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>
#include <string_view>
#include <vector>

// The Earth's mean radius (IUGG), in metres: the sphere distances are measured on.
constexpr double kEarthRadiusMetres = 6371008.8;

// The great-circle distance in metres between two positions in units of 1e-5 degree (haversine on
// the sphere above). Longitudes are compared modulo 360 degrees, so 179.99999 and -179.99999 lie
// two units apart, and any two points near a pole as close as they are.
double GreatCircleMetres(qint64 long1, qint64 lat1, qint64 long2, qint64 lat2);

// When one entry duplicates another.
struct TDuplicateRule {
    double metres = 25.0; // at most this far apart (a negative or NaN distance counts as 0)
    bool sameName = true; // and with equal name keys
    bool operator==(const TDuplicateRule&) const = default;
};

// The form of a name that duplicates compare: surrounding blanks dropped, then folded as finding
// folds it (SearchKey: case, accents and letters such as "ß" spelt plainly).
QByteArray DuplicateNameKey(QStringView name);

// The entries a search compares, in load order: positions and, where names count, name keys.
class TDuplicateEntries {
public:
    void Reserve(int count, qsizetype keyBytes = 0);
    void Add(qint64 long_, qint64 lat, QByteArrayView nameKey = {});
    // Appends an entry whose name key `appendKey(keys)` appends to `keys`, which hold every key so
    // far: a caller that folds names itself makes no copy of each.
    template <class AppendKey> void AddWith(qint64 long_, qint64 lat, AppendKey appendKey) {
        const qsizetype start = keys_.size();
        appendKey(keys_);
        entries_.push_back(Entry{long_, lat, start, size_t(keys_.size() - start)});
    }
    int Count() const { return int(entries_.size()); }
    qint64 Long(int i) const { return entries_[size_t(i)].long_; }
    qint64 Lat(int i) const { return entries_[size_t(i)].lat; }
    std::string_view Key(int i) const {
        const Entry& e = entries_[size_t(i)];
        return {keys_.constData() + e.keyStart, e.keyLength};
    }
    // Whether entries i and j are within the rule's distance and, if it asks for that, have equal keys.
    bool Match(int i, int j, const TDuplicateRule& rule) const;

private:
    struct Entry {
        qint64 long_;
        qint64 lat;
        qsizetype keyStart;
        size_t keyLength;
    };
    std::vector<Entry> entries_;
    QByteArray keys_;
};

// Which entries duplicate an earlier one: entry j does when some entry i < j matches it (Match),
// whether or not i is itself a duplicate. Deleting the duplicates thus leaves no two entries that
// match. Compares each entry only with those in the cells of a grid on the sphere around it, never
// with every other one.
std::vector<bool> FindDuplicates(const TDuplicateEntries& entries, const TDuplicateRule& rule);
