#pragma once

#include <QByteArrayView>
#include <vector>

// A set of byte strings for exact lookups, flat in memory: the strings stay where they are (they
// must outlive the set), the table holds only their places and hashes.
class TByteSet {
public:
    explicit TByteSet(size_t expected) : mask_(capacityFor(expected) - 1), slots_(mask_ + 1) {
        keys_.reserve(expected);
    }

    void insert(QByteArrayView key) {
        const quint64 h = hash(key);
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.key == 0) {
                keys_.push_back(key);
                s = {quint32(keys_.size()), quint32(h >> 32)};
                return;
            }
            if (s.hash == quint32(h >> 32) && keys_[s.key - 1] == key)
                return;
        }
    }

    bool contains(QByteArrayView key) const {
        const quint64 h = hash(key);
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.key == 0)
                return false;
            if (s.hash == quint32(h >> 32) && keys_[s.key - 1] == key)
                return true;
        }
    }

private:
    struct Slot {
        quint32 key = 0; // 1 + index into keys_, 0 for a free slot
        quint32 hash = 0;
    };
    // At most half full, so a probe ends soon.
    static size_t capacityFor(size_t expected) {
        size_t c = 16;
        while (c < 2 * expected + 1)
            c *= 2;
        return c;
    }
    // FNV-1a, then mixed so that the low bits, which pick the slot, depend on every byte.
    static quint64 hash(QByteArrayView key) {
        quint64 h = 14695981039346656037ull;
        for (char c : key)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }

    size_t mask_;
    std::vector<Slot> slots_;
    std::vector<QByteArrayView> keys_;
};
