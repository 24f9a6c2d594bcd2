#include "duplicatesearch.h"

#include "codepage.h"
#include "mainstate.h"

#include <algorithm>

namespace {

// Whether the code page reads every byte below 0x80 as that ASCII character, so that a name of
// such bytes is its own text.
bool asciiIsItself(int codePage) {
    QByteArray ascii(0x80, Qt::Uninitialized);
    for (int b = 0; b < 0x80; ++b)
        ascii[b] = char(b);
    return From8Bit(ascii, codePage) == QLatin1StringView(ascii);
}

bool isAsciiBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r'); // what QChar::isSpace is among ASCII
}

// DuplicateNameKey of an ASCII name, without making its text: most names are plain ASCII, and a
// million of them are folded while the user waits.
bool appendAsciiKey(QByteArray& key, QByteArrayView name) {
    if (std::any_of(name.begin(), name.end(), [](char c) { return uchar(c) >= 0x80; }))
        return false;
    qsizetype first = 0, last = name.size();
    while (first < last && isAsciiBlank(name[first]))
        ++first;
    while (last > first && isAsciiBlank(name[last - 1]))
        --last;
    for (qsizetype i = first; i < last; ++i) {
        const char c = name[i];
        key += c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    }
    return true;
}

} // namespace

TDuplicateSearch::TDuplicateSearch(const TCheckList& list) : list_(list) {
    const TPOIList* records = list.Records();
    const int count = records ? records->Count() : 0;
    // Rows in the order of their tags, by counting: one pass, whatever the list's sort.
    std::vector<int> start(size_t(count) + 1);
    for (int row = 0; row < list.Count(); ++row) {
        const int tag = list.TagAt(row);
        if (list.ShownAt(row) && tag >= 0 && tag < count)
            ++start[size_t(tag) + 1];
    }
    for (size_t t = 1; t < start.size(); ++t)
        start[t] += start[t - 1];
    rows_.resize(size_t(start.back()));
    for (int row = 0; row < list.Count(); ++row) {
        const int tag = list.TagAt(row);
        if (list.ShownAt(row) && tag >= 0 && tag < count)
            rows_[size_t(start[size_t(tag)]++)] = row;
    }
}

void TDuplicateSearch::gather(bool withNames) {
    entries_ = {};
    entries_.Reserve(Entries(), withNames ? qsizetype(Entries()) * 16 : 0);
    const TPOIList& records = *list_.Records();
    const bool ascii = withNames && asciiIsItself(list_.CodePage());
    QByteArray key;
    for (const int row : rows_) {
        const TPOIData r = records[list_.TagAt(row)];
        key.clear();
        if (withNames && !(ascii && !list_.OwnTextsAt(row) && appendAsciiKey(key, r.name)))
            key = DuplicateNameKey(list_.TextAt(row));
        entries_.Add(r.long_, r.lat, key);
    }
    named_ = withNames;
}

const std::vector<bool>& TDuplicateSearch::found(const TDuplicateRule& rule) {
    if (rule_ == rule)
        return found_;
    if (Entries() > 0 && (entries_.Count() == 0 || (rule.sameName && !named_)))
        gather(rule.sameName);
    found_ = FindDuplicates(entries_, rule);
    rule_ = rule;
    return found_;
}

int TDuplicateSearch::Count(const TDuplicateRule& rule) {
    const std::vector<bool>& duplicate = found(rule);
    return int(std::count(duplicate.begin(), duplicate.end(), true));
}

void TDuplicateSearch::Check(TCheckList& list, const TDuplicateRule& rule) {
    const std::vector<bool>& duplicate = found(rule);
    for (size_t i = 0; i < rows_.size(); ++i)
        list.setCheckedAt(rows_[i], duplicate[i], false);
    list.ChecksChanged();
}

void TMainState::bDuplicatesClick(const TDuplicatesDialog& dialog) {
    if (!POI.records)
        return;
    TDuplicateSearch search(POI.list);
    TDuplicateRule rule = DuplicateRule;
    if (!dialog(rule, search))
        return;
    DuplicateRule = rule;
    search.Check(POI.list, rule);
}
