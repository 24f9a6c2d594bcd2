#include "duplicatesearch.h"

#include "codepage.h"
#include "mainstate.h"
#include "recordkey.h"

#include <algorithm>
#include <array>

namespace {

// The name keys of a single-byte code page made from the bytes (the find's keys, see
// TRecordKeyMaker), without the blank bytes at either end: most of a million names are folded so
// while the user waits, with no text made of them.
class ByteKeys {
public:
    explicit ByteKeys(int codePage) : maker_(codePage) {
        if (!SingleByteEncoding(codePage))
            return;
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QString text = From8Bit(QByteArrayView(&c, 1), codePage);
            if (text.size() != 1)
                return;
            blank_[size_t(b)] = text[0].isSpace();
        }
        usable_ = true;
    }
    bool Usable() const { return usable_; }
    void Append(QByteArray& keys, QByteArrayView name) const {
        qsizetype first = 0, last = name.size();
        while (first < last && blank_[uchar(name[first])])
            ++first;
        while (last > first && blank_[uchar(name[last - 1])])
            --last;
        maker_.Append(keys, name.sliced(first, last - first));
    }

private:
    TRecordKeyMaker maker_;
    std::array<bool, 256> blank_{};
    bool usable_ = false;
};

} // namespace

TDuplicateSearch::TDuplicateSearch(TCheckList& list) : list_(list) {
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
    entries_.Reserve(Entries(), withNames ? qsizetype(Entries()) * 24 : 0);
    const TPOIList& records = *list_.Records();
    const ByteKeys byteKeys(withNames ? list_.CodePage() : kUtf8CodePage);
    for (const int row : rows_) {
        const TPOIData r = records[list_.TagAt(row)];
        if (!withNames)
            entries_.Add(r.long_, r.lat);
        else if (byteKeys.Usable() && !list_.OwnTextsAt(row))
            entries_.AddWith(r.long_, r.lat, [&](QByteArray& keys) { byteKeys.Append(keys, r.name); });
        else
            entries_.Add(r.long_, r.lat, DuplicateNameKey(list_.TextAt(row)));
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

void TDuplicateSearch::Check(const TDuplicateRule& rule) {
    const std::vector<bool>& duplicate = found(rule);
    for (size_t i = 0; i < rows_.size(); ++i)
        list_.setCheckedAt(rows_[i], duplicate[i], false);
    list_.ChecksChanged();
}

void TMainState::bDuplicatesClick(const TDuplicatesDialog& dialog) {
    if (!POI.records)
        return;
    TDuplicateSearch search(POI.list);
    TDuplicateRule rule = DuplicateRule;
    if (!dialog(rule, search))
        return;
    DuplicateRule = rule;
    search.Check(rule);
}
