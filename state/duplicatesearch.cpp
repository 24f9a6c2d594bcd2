/*
 * Finds the duplicates among a list's shown entries, counts them and checks them. The constructor
 * fixes the rows to compare; from these come positions and, where the rule asks for them, name
 * keys, which are kept together with the last result and its rule. A long count runs on a thread
 * with its own hold on that data and hands its result over through the event loop of the context.
 * A newer count or a check sets the flag of the running one, whose result is then discarded.
 */
#include "duplicatesearch.h"

#include "codepage.h"
#include "mainstate.h"
#include "recordkey.h"

#include <algorithm>
#include <array>
#include <QMetaObject>
#include <QObject>

namespace {

// The name keys of a single-byte code page made from the bytes (the find's keys, see
// TRecordKeyMaker), without the blank bytes at either end: most of a million names are folded so
// while the user waits, with no text made of them.
class ByteKeys {
public:
    explicit ByteKeys(int codePage) : maker_(codePage) {
        if (!SingleByteEncoding(codePage))
            return;
        // Each byte is decoded alone to learn whether it is a blank. A byte that does not give
        // exactly one UTF-16 unit leaves usable_ false, and gather then makes the keys from the
        // entries' texts.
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

int TDuplicateSearch::CountAtOnceBelow = 50000;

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
    // With three records and the tags 2, 0, 2 in rows 0 to 2, start is {0, 1, 0, 2} here and {0,
    // 1, 1, 3} after the sums: row 1 takes place 0, rows 0 and 2 take places 1 and 2.
    for (size_t t = 1; t < start.size(); ++t)
        start[t] += start[t - 1];
    auto rows = std::make_shared<std::vector<int>>(size_t(start.back()));
    for (int row = 0; row < list.Count(); ++row) {
        const int tag = list.TagAt(row);
        if (list.ShownAt(row) && tag >= 0 && tag < count)
            (*rows)[size_t(start[size_t(tag)]++)] = row;
    }
    rows_ = std::move(rows);
}

// The flag is set before the wait, so that a gathering stops at its next look at it; a comparison
// already begun is waited for to its end.
TDuplicateSearch::~TDuplicateSearch() {
    dropRunning();
    waitForCounters();
}

void TDuplicateSearch::waitForCounters() {
    for (std::thread& t : counters_)
        t.join();
    counters_.clear();
}

// Only asks the count to stop. The thread shares the flag, so letting go of it here does not end
// its life, and the thread may still be reading the list afterwards.
void TDuplicateSearch::dropRunning() {
    if (running_)
        *running_ = true;
    running_.reset();
}

// Reads the list only, so that it may run beside the window's thread while the list stays as it
// is; gives up early, with no entries, once `dropped` is set.
TDuplicateSearch::Gathered TDuplicateSearch::gather(const TCheckList& list, const std::vector<int>& rows,
                                                    bool withNames, const std::atomic<bool>* dropped) {
    auto entries = std::make_shared<TDuplicateEntries>();
    entries->Reserve(int(rows.size()), withNames ? qsizetype(rows.size()) * 24 : 0);
    const TPOIList& records = *list.Records();
    const ByteKeys byteKeys(withNames ? list.CodePage() : kUtf8CodePage);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (dropped && i % 4096 == 0 && *dropped)
            return {};
        const int row = rows[i];
        const TPOIData r = records[list.TagAt(row)];
        if (!withNames)
            entries->Add(r.long_, r.lat);
        else if (byteKeys.Usable() && !list.OwnTextsAt(row))
            entries->AddWith(r.long_, r.lat, [&](QByteArray& keys) { byteKeys.Append(keys, r.name); });
        else
            entries->Add(r.long_, r.lat, DuplicateNameKey(list.TextAt(row)));
    }
    return {std::move(entries), withNames};
}

// Entries gathered with names also serve a rule without them, but not the other way round.
bool TDuplicateSearch::needsGathering(const TDuplicateRule& rule) const {
    return Entries() > 0 && (!gathered_.entries || (rule.sameName && !gathered_.named));
}

const std::vector<bool>& TDuplicateSearch::found(const TDuplicateRule& rule) {
    if (rule_ == rule)
        return found_;
    if (needsGathering(rule))
        gathered_ = gather(list_, *rows_, rule.sameName, nullptr);
    found_ = gathered_.entries ? FindDuplicates(*gathered_.entries, rule) : std::vector<bool>();
    // Set only after the work has succeeded, so that an exception leaves found_ and rule_
    // belonging together.
    rule_ = rule;
    return found_;
}

int TDuplicateSearch::Count(const TDuplicateRule& rule) {
    const std::vector<bool>& duplicate = found(rule);
    return int(std::count(duplicate.begin(), duplicate.end(), true));
}

void TDuplicateSearch::Check(const TDuplicateRule& rule) {
    dropRunning();
    waitForCounters(); // they read the rows this changes
    const std::vector<bool>& duplicate = found(rule);
    const std::vector<int>& rows = *rows_;
    // Flags and rows share their index, as the entries were gathered in the order of rows_.
    for (size_t i = 0; i < rows.size(); ++i)
        list_.setCheckedAt(rows[i], duplicate[i], false);
    list_.ChecksChanged();
}

void TDuplicateSearch::CountLater(const TDuplicateRule& rule, QObject* context, TCounted done) {
    dropRunning();
    if (rule_ == rule || Entries() < CountAtOnceBelow) {
        int count = -1;
        QString error;
        try {
            count = Count(rule);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // Called outside the try, so that an exception from the callback is not reported as a
        // failed count.
        done(count, error);
        return;
    }
    auto dropped = std::make_shared<std::atomic<bool>>(false);
    running_ = dropped;
    const TCheckList& list = list_;
    // Rows and entries are held through shared pointers, so the thread keeps its data whatever the
    // members are set to meanwhile; the list itself is only referred to. Finished threads stay in
    // counters_ until they are joined.
    counters_.emplace_back([this, &list, rows = rows_, gathered = needsGathering(rule) ? Gathered{} : gathered_, rule,
                            dropped, context, done = std::move(done)]() mutable {
        QString error;
        std::vector<bool> found;
        try {
            if (!gathered.entries)
                gathered = gather(list, *rows, rule.sameName, dropped.get());
            // A gathering that was given up returns no entries; the flag is never cleared again,
            // so this test returns before the null pointer would be used.
            if (*dropped)
                return;
            found = FindDuplicates(*gathered.entries, rule);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // `this` is used only while the count is still wanted, which the search's end rules out.
        QMetaObject::invokeMethod(
            context,
            [this, rule, dropped, gathered = std::move(gathered), found = std::move(found), error,
             done = std::move(done)]() mutable {
                // Looked at again because the flag may have been set while the call was queued.
                // This relies on the context living in the thread that uses the search.
                if (*dropped)
                    return;
                // Cleared before the callback, which may start another count whose flag must stay
                // in place.
                running_.reset();
                if (!error.isEmpty()) {
                    done(-1, error);
                    return;
                }
                gathered_ = std::move(gathered);
                found_ = std::move(found);
                rule_ = rule;
                done(int(std::count(found_.begin(), found_.end(), true)), QString());
            },
            Qt::QueuedConnection);
    });
}

// The remembered rule changes only when the dialog returns true; otherwise the search ends here
// and drops a count still running.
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
