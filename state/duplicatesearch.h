#pragma once

#include "checklist.h"
#include "duplicates.h"

#include <optional>
#include <vector>

// The duplicates among the entries a list shows (all of them while no filter is on), compared in
// the order of their records, which is the order they were loaded or added in whatever the list's
// sort. Names are those the entries show. The positions and names are gathered once, so that a
// dialog may count again for every distance it is given.
class TDuplicateSearch {
public:
    // `list` must show records and outlive the search; nothing but Check changes it meanwhile.
    explicit TDuplicateSearch(TCheckList& list);

    // How many entries are compared, and whether a filter left some out.
    int Entries() const { return int(rows_.size()); }
    bool Filtered() const { return list_.Filtered(); }
    // How many entries duplicate an earlier one (FindDuplicates) under `rule`.
    int Count(const TDuplicateRule& rule);
    // Checks those entries and unchecks the others it compared; views learn of it once.
    void Check(const TDuplicateRule& rule);

private:
    const std::vector<bool>& found(const TDuplicateRule& rule);
    void gather(bool withNames);

    TCheckList& list_;
    std::vector<int> rows_; // the row of every entry, in record order
    TDuplicateEntries entries_;
    bool named_ = false; // entries_ holds name keys
    std::optional<TDuplicateRule> rule_;
    std::vector<bool> found_; // under rule_
};
