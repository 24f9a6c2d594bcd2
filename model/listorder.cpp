#include "listorder.h"

#include "codepage.h"
#include "poidata.h"

#include <algorithm>
#include <array>
#include <cstring>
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
    std::vector<std::pair<int, int>> byTag(size_t(list.Count()));
    for (int row = 0; row < list.Count(); ++row)
        byTag[size_t(row)] = {list.TagAt(row), row};
    std::sort(byTag.begin(), byTag.end());
    std::vector<int> order(byTag.size());
    for (size_t i = 0; i < byTag.size(); ++i)
        order[i] = byTag[i].second;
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

    struct Key {
        quint64 prefix; // the first eight ranks; zeros after the end, which the full comparison settles
        size_t offset;
        size_t size;
        int row;
    };
    std::vector<Key> keys(static_cast<size_t>(n));
    std::vector<unsigned char> ranks;
    for (int row = 0; row < n; ++row) {
        const QByteArrayView name = (*records)[list.TagAt(row)].name;
        Key& k = keys[size_t(row)];
        k = {0, ranks.size(), size_t(name.size()), row};
        for (qsizetype i = 0; i < name.size(); ++i) {
            const unsigned char r = rank[static_cast<unsigned char>(name[i])];
            ranks.push_back(r);
            if (i < 8)
                k.prefix |= quint64(r) << (56 - 8 * i);
        }
    }
    const unsigned char* base = ranks.data();
    std::sort(keys.begin(), keys.end(), [base](const Key& a, const Key& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const size_t common = std::min(a.size, b.size);
        const int c = common ? std::memcmp(base + a.offset, base + b.offset, common) : 0; // no null to memcmp
        return c != 0 ? c < 0 : a.size < b.size;
    });
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].row;
    list.Permute(order);
    return true;
}

} // namespace

void SortByName(TCheckList& list) {
    if (sortByRanks(list))
        return;
    const NameComparer names(list);
    struct Key {
        quint64 prefix;
        int row;
    };
    std::vector<Key> keys(size_t(list.Count()));
    for (int row = 0; row < list.Count(); ++row)
        keys[size_t(row)] = {names.prefix(row), row};
    std::sort(keys.begin(), keys.end(), [&names](const Key& a, const Key& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        return names.compare(a.row, b.row) < 0;
    });
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].row;
    list.Permute(order);
}
