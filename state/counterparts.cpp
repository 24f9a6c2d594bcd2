#include "counterparts.h"

#include <QHash>
#include <algorithm>
#include <memory>
#include <numeric>

quint64 CounterpartHash(QByteArrayView key) {
    return quint64(qHash(key, size_t(0x9e3779b97f4a7c15ull)));
}

namespace {

enum class Field { Name, Id };

QByteArrayView field(const TPOIData& r, Field f) {
    return f == Field::Name ? r.name : r.id;
}

// A key's hash keeps only its low half: the top bits chose its group, and the bytes decide.
struct Key {
    quint32 hash;
    quint32 record;
};

// One list's keys of a field, grouped by the top bits of their hashes: group g is
// keys[start[g]] .. keys[start[g + 1]]. Empty ids have no key. The hashes are worked out twice,
// once to count and once to place, so that no second copy of the keys is ever made: hashing is
// quicker than the memory such a copy would take on first touch.
struct Groups {
    std::unique_ptr<Key[]> keys;
    std::vector<size_t> start;
};

size_t groupOf(quint64 hash, int bits) {
    return bits == 0 ? 0 : size_t(hash >> (64 - bits));
}

Groups grouped(const TPOIList& list, Field f, TKeyHash hash, int bits) {
    Groups g;
    g.start.assign((size_t(1) << bits) + 1, 0);
    auto forEachKey = [&](auto&& take) {
        for (int i = 0; i < list.Count(); ++i) {
            const QByteArrayView v = field(list[i], f);
            if (f == Field::Id && v.isEmpty())
                continue;
            take(hash(v), quint32(i));
        }
    };
    forEachKey([&](quint64 h, quint32) { ++g.start[groupOf(h, bits) + 1]; });
    std::partial_sum(g.start.begin(), g.start.end(), g.start.begin());
    g.keys.reset(new Key[g.start.back()]);
    std::vector<size_t> next(g.start.begin(), g.start.end() - 1);
    forEachKey([&](quint64 h, quint32 record) { g.keys[next[groupOf(h, bits)]++] = {quint32(h), record}; });
    return g;
}

// An open-addressed table over one group's keys, by the low bits of their hashes (the top bits
// chose the group), reused from group to group.
class GroupTable {
public:
    void fill(const Key* keys, size_t count) {
        keys_ = keys;
        size_t capacity = 16;
        while (capacity < 2 * count + 1)
            capacity *= 2;
        slots_.assign(capacity, 0);
        mask_ = capacity - 1;
        for (size_t k = 0; k < count; ++k) {
            size_t i = size_t(keys[k].hash) & mask_;
            while (slots_[i] != 0)
                i = (i + 1) & mask_;
            slots_[i] = quint32(k + 1);
        }
    }
    // Calls `found` with the record of every key whose hash equals `key`'s.
    template <class Found> void candidates(const Key& key, Found found) const {
        for (size_t i = size_t(key.hash) & mask_; slots_[i] != 0; i = (i + 1) & mask_) {
            const Key& k = keys_[slots_[i] - 1];
            if (k.hash == key.hash)
                found(k.record);
        }
    }

private:
    const Key* keys_ = nullptr;
    std::vector<quint32> slots_;
    size_t mask_ = 0;
};

struct Side {
    const TPOIList& list;
    std::vector<quint8>& paired;
};

// Looks up the keys of `probe` still without a partner among the keys of `table`, and marks both
// records of every pair whose bytes agree. The bytes are fetched for all candidates before any is
// compared, so that the processor waits for many of these scattered reads at once.
class GroupMatcher {
public:
    void match(Field f, const Key* probe, size_t probeCount, Side probeSide, const Key* table, size_t tableCount,
               Side tableSide) {
        table_.fill(table, tableCount);
        pairs_.clear();
        for (size_t k = 0; k < probeCount; ++k) {
            const quint32 record = probe[k].record;
            if (!probeSide.paired[record])
                table_.candidates(probe[k], [&](quint32 partner) { pairs_.push_back({record, partner}); });
        }
        bytes_.resize(pairs_.size());
        for (size_t i = 0; i < pairs_.size(); ++i)
            bytes_[i] = {field(probeSide.list[int(pairs_[i].probe)], f), field(tableSide.list[int(pairs_[i].table)], f)};
        for (size_t i = 0; i < pairs_.size(); ++i) {
            const auto [p, t] = pairs_[i];
            if (!probeSide.paired[p] && bytes_[i].first == bytes_[i].second) {
                probeSide.paired[p] = 1;
                tableSide.paired[t] = 1;
            }
        }
    }

private:
    struct Pair {
        quint32 probe;
        quint32 table;
    };
    GroupTable table_;
    std::vector<Pair> pairs_;
    std::vector<std::pair<QByteArrayView, QByteArrayView>> bytes_;
};

// Pairs the records of both lists by one field. A record found paired is marked on both sides, so
// the way back only looks up the records of the second list still without a partner.
void pairBy(Field f, Side first, Side second, TKeyHash hash) {
    int bits = 0;
    const size_t larger = size_t(std::max(first.list.Count(), second.list.Count()));
    while ((larger >> bits) > 1024 && bits < 24)
        ++bits;
    const Groups a = grouped(first.list, f, hash, bits);
    const Groups b = grouped(second.list, f, hash, bits);
    GroupMatcher matcher;
    for (size_t g = 0; g + 1 < a.start.size(); ++g) {
        const Key* aKeys = a.keys.get() + a.start[g];
        const Key* bKeys = b.keys.get() + b.start[g];
        const size_t aCount = a.start[g + 1] - a.start[g];
        const size_t bCount = b.start[g + 1] - b.start[g];
        if (aCount == 0 || bCount == 0)
            continue;
        matcher.match(f, aKeys, aCount, first, bKeys, bCount, second);
        if (std::any_of(bKeys, bKeys + bCount, [&](const Key& k) { return !second.paired[k.record]; }))
            matcher.match(f, bKeys, bCount, second, aKeys, aCount, first);
    }
}

std::vector<bool> toBits(const std::vector<quint8>& flags) {
    return std::vector<bool>(flags.begin(), flags.end());
}

} // namespace

TCounterparts FindCounterparts(const TPOIList& first, const TPOIList& second, TKeyHash hash) {
    std::vector<quint8> firstPaired(size_t(first.Count())), secondPaired(size_t(second.Count()));
    for (Field f : {Field::Name, Field::Id})
        pairBy(f, {first, firstPaired}, {second, secondPaired}, hash);
    return {toBits(firstPaired), toBits(secondPaired)};
}
