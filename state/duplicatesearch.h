#pragma once

#include "checklist.h"
#include "duplicates.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QObject;

// The duplicates among the entries a list shows (all of them while no filter is on), compared in
// the order of their records, which is the order they were loaded or added in whatever the list's
// sort. Names are those the entries show. The positions and names are gathered once, so that a
// dialog may count again for every distance it is given.
class TDuplicateSearch {
public:
    // `list` must show records and outlive the search; nothing but Check changes it meanwhile.
    explicit TDuplicateSearch(TCheckList& list);
    // Waits for a count still running, which reads the list.
    ~TDuplicateSearch();
    TDuplicateSearch(const TDuplicateSearch&) = delete;
    TDuplicateSearch& operator=(const TDuplicateSearch&) = delete;

    // How many entries are compared, and whether a filter left some out.
    int Entries() const { return int(rows_->size()); }
    bool Filtered() const { return list_.Filtered(); }
    // How many entries duplicate an earlier one (FindDuplicates) under `rule`.
    int Count(const TDuplicateRule& rule);
    // Checks those entries and unchecks the others it compared; views learn of it once.
    void Check(const TDuplicateRule& rule);

    // The count under `rule`, worked out on a thread of its own so that a dialog stays responsive:
    // `done` gets it (or an error text and -1) in the thread of `context`, unless a later CountLater
    // or the end of the search came first. A count already known, or one of fewer entries than
    // CountAtOnceBelow, is worked out at once and given before CountLater returns. Nothing but
    // reading may happen to the list until `done` is called or the search ends.
    using TCounted = std::function<void(int count, const QString& error)>;
    void CountLater(const TDuplicateRule& rule, QObject* context, TCounted done);
    static int CountAtOnceBelow;

private:
    struct Gathered {
        std::shared_ptr<const TDuplicateEntries> entries;
        bool named = false; // the entries hold name keys
    };
    const std::vector<bool>& found(const TDuplicateRule& rule);
    bool needsGathering(const TDuplicateRule& rule) const;
    static Gathered gather(const TCheckList& list, const std::vector<int>& rows, bool withNames,
                           const std::atomic<bool>* dropped);
    void dropRunning();
    void waitForCounters();

    TCheckList& list_;
    std::shared_ptr<const std::vector<int>> rows_; // the row of every entry, in record order
    Gathered gathered_;
    std::shared_ptr<std::atomic<bool>> running_; // set when the count running now is no longer wanted
    std::vector<std::thread> counters_;
    std::optional<TDuplicateRule> rule_;
    std::vector<bool> found_; // under rule_
};
