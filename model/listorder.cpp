#include "listorder.h"

#include "codepage.h"
#include "poidata.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

namespace {

char16_t upperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

// What the comparison makes of each byte of a single-byte page: its character, ASCII letters upper-cased.
std::array<char16_t, 256> comparedUnits(int codePage) {
    std::array<char16_t, 256> units{};
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QString unit = From8Bit(QByteArrayView(&byte, 1), codePage);
        units[size_t(b)] = upperAscii(unit.isEmpty() ? char16_t(b) : unit[0].unicode());
    }
    return units;
}

// A row's text as the comparison sees it: record bytes read through the code page's table, or
// UTF-16 units of a text of the item's own.
struct NameText {
    const unsigned char* bytes = nullptr;
    const char16_t* units = nullptr;
    qsizetype size = 0;
};

class NameComparer {
public:
    explicit NameComparer(TCheckList& list) {
        const TPOIList* records = list.Records();
        const int codePage = list.CodePage();
        const bool byTable = SingleByteEncoding(codePage) != nullptr;
        if (byTable)
            table_ = comparedUnits(codePage);
        const int n = list.Count();
        texts_.resize(size_t(n));
        if (!byTable)
            decoded_.reserve(size_t(n)); // never reallocated below: the texts point into it
        for (int row = 0; row < n; ++row) {
            NameText& t = texts_[size_t(row)];
            const int tag = list.TagAt(row);
            if (const auto* own = list.OwnTextsAt(row)) {
                t = {nullptr, reinterpret_cast<const char16_t*>(own->first.utf16()), own->first.size()};
            } else if (!records || tag < 0 || tag >= records->Count()) {
                t = {};
            } else if (byTable) {
                const QByteArrayView name = (*records)[tag].name;
                t = {reinterpret_cast<const unsigned char*>(name.data()), nullptr, name.size()};
            } else {
                decoded_.push_back(From8Bit((*records)[tag].name, codePage));
                t = {nullptr, reinterpret_cast<const char16_t*>(decoded_.back().utf16()), decoded_.back().size()};
            }
        }
    }

    char16_t unit(const NameText& t, qsizetype i) const {
        return t.bytes ? table_[t.bytes[i]] : upperAscii(t.units[i]);
    }

    // The first four units, so that most comparisons are one integer comparison. A shorter text
    // is padded with zeros, which sort first, as the shorter text does.
    quint64 prefix(int row) const {
        const NameText& t = texts_[size_t(row)];
        quint64 p = 0;
        for (qsizetype i = 0; i < 4; ++i)
            p = (p << 16) | (i < t.size ? unit(t, i) : 0);
        return p;
    }

    int compare(int rowA, int rowB) const {
        const NameText& a = texts_[size_t(rowA)];
        const NameText& b = texts_[size_t(rowB)];
        const qsizetype n = std::min(a.size, b.size);
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t x = unit(a, i);
            const char16_t y = unit(b, i);
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
    }

private:
    std::array<char16_t, 256> table_{};
    std::vector<NameText> texts_;
    std::vector<QString> decoded_;
};

} // namespace

void SortByAppearance(TCheckList& list) {
    const size_t n = size_t(list.Count());
    int largest = -1;
    bool counted = true; // tags are record indexes, so counting places them without comparing
    for (size_t row = 0; row < n && counted; ++row) {
        const int tag = list.TagAt(int(row));
        counted = tag >= 0 && size_t(tag) < 4 * n + 16;
        largest = std::max(largest, tag);
    }
    std::vector<int> order(n);
    if (counted) {
        std::vector<int> next(size_t(largest) + 2, 0);
        for (size_t row = 0; row < n; ++row)
            ++next[size_t(list.TagAt(int(row))) + 1];
        std::partial_sum(next.begin(), next.end(), next.begin());
        for (size_t row = 0; row < n; ++row)
            order[size_t(next[size_t(list.TagAt(int(row)))]++)] = int(row);
    } else {
        std::vector<std::pair<int, int>> byTag(n);
        for (size_t row = 0; row < n; ++row)
            byTag[row] = {list.TagAt(int(row)), int(row)};
        std::sort(byTag.begin(), byTag.end());
        for (size_t i = 0; i < n; ++i)
            order[i] = byTag[i].second;
    }
    list.Permute(order);
}

namespace {

// For a single-byte page, each byte becomes its rank among the upper-cased characters of the page,
// so that comparing the rank strings byte by byte (memcmp) is the name comparison. False, and
// nothing done, when an item shows a text of its own, which may hold characters outside the page.
bool sortByRanks(TCheckList& list) {
    const TPOIList* records = list.Records();
    const int codePage = list.CodePage();
    if (!records || SingleByteEncoding(codePage) == nullptr)
        return false;
    const int n = list.Count();
    for (int row = 0; row < n; ++row)
        if (list.OwnTextsAt(row) || list.TagAt(row) < 0 || list.TagAt(row) >= records->Count())
            return false;
    const std::array<char16_t, 256> unit = comparedUnits(codePage);
    std::vector<char16_t> distinct(unit.begin(), unit.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::array<unsigned char, 256> rank{};
    for (size_t b = 0; b < 256; ++b)
        rank[b] = static_cast<unsigned char>(std::lower_bound(distinct.begin(), distinct.end(), unit[b]) -
                                             distinct.begin());

    // The first sixteen ranks in two integers, zeros after the end; only names that agree in all
    // sixteen and go on beyond them are compared in full. Equal names keep the order of their records.
    struct Key {
        quint64 head;
        quint64 next;
        quint32 offset; // of the name's ranks past the sixteenth
        quint32 size;
        int tag;
        int row;
    };
    std::vector<Key> keys(static_cast<size_t>(n));
    std::vector<unsigned char> ranks;
    for (int row = 0; row < n; ++row) {
        const int tag = list.TagAt(row);
        const QByteArrayView name = (*records)[tag].name;
        Key& k = keys[size_t(row)];
        k = {0, 0, quint32(ranks.size()), quint32(name.size()), tag, row};
        const qsizetype inHead = std::min<qsizetype>(name.size(), 16);
        for (qsizetype i = 0; i < inHead; ++i) {
            const quint64 r = rank[static_cast<unsigned char>(name[i])];
            if (i < 8)
                k.head |= r << (56 - 8 * i);
            else
                k.next |= r << (56 - 8 * (i - 8));
        }
        for (qsizetype i = 16; i < name.size(); ++i)
            ranks.push_back(rank[static_cast<unsigned char>(name[i])]);
    }
    if (ranks.size() > std::numeric_limits<quint32>::max())
        return false; // beyond the offsets' reach: the general way sorts it
    const unsigned char* base = ranks.data();
    std::sort(keys.begin(), keys.end(), [base](const Key& a, const Key& b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.next != b.next)
            return a.next < b.next;
        if (a.size > 16 && b.size > 16) {
            const int c = std::memcmp(base + a.offset, base + b.offset, std::min(a.size, b.size) - 16);
            if (c != 0)
                return c < 0;
        }
        if (a.size != b.size)
            return a.size < b.size;
        return a.tag < b.tag;
    });
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].row;
    list.Permute(order);
    return true;
}

// Rows that each show a record of their own by its name, every record once: the rows a kept name
// order of the records can place.
bool showsEveryRecordByName(const TCheckList& list) {
    const TPOIList* records = list.Records();
    if (!records || list.Count() != records->Count())
        return false;
    std::vector<bool> seen(size_t(records->Count()));
    for (int row = 0; row < list.Count(); ++row) {
        const int tag = list.TagAt(row);
        if (list.OwnTextsAt(row) || tag < 0 || tag >= records->Count() || seen[size_t(tag)])
            return false;
        seen[size_t(tag)] = true;
    }
    return true;
}

bool sortByKeptOrder(TCheckList& list) {
    const std::vector<int>* kept = list.KeptNameOrder();
    if (!kept || !showsEveryRecordByName(list))
        return false;
    std::vector<int> rowOf(kept->size());
    for (int row = 0; row < list.Count(); ++row)
        rowOf[size_t(list.TagAt(row))] = row;
    std::vector<int> order;
    order.reserve(kept->size());
    for (int tag : *kept)
        order.push_back(rowOf[size_t(tag)]);
    list.Permute(order);
    return true;
}

void sortByComparer(TCheckList& list) {
    const NameComparer names(list);
    struct Key {
        quint64 prefix;
        int row;
    };
    std::vector<Key> keys(size_t(list.Count()));
    for (int row = 0; row < list.Count(); ++row)
        keys[size_t(row)] = {names.prefix(row), row};
    std::sort(keys.begin(), keys.end(), [&names, &list](const Key& a, const Key& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int c = names.compare(a.row, b.row);
        return c != 0 ? c < 0 : list.TagAt(a.row) < list.TagAt(b.row);
    });
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].row;
    list.Permute(order);
}

} // namespace

void SortByName(TCheckList& list) {
    if (sortByKeptOrder(list))
        return;
    if (!sortByRanks(list))
        sortByComparer(list);
    if (showsEveryRecordByName(list))
        list.keepNameOrder(list.Tags());
}
