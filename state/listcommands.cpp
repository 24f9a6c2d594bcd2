#include "listcommands.h"

#include "counterparts.h"

#include <vector>

// Searching each list for each record of the other, as a record's own search and the other list's
// searches for it both end in the same answer: a record is unchecked exactly when it has a
// counterpart. So lookups by hash do what the pairwise search did.
void CompareRecordLists(TCheckList& poiList, const TPOIList* pois, TCheckList& dumpList, const TPOIList* dump) {
    if (!pois || !dump) {
        poiList.CheckUnpaired({}); // every entry, shown or not
        dumpList.CheckUnpaired({});
        return;
    }
    const TCounterparts paired = FindCounterparts(*pois, *dump);
    poiList.CheckUnpaired(paired.first);
    dumpList.CheckUnpaired(paired.second);
}

std::vector<bool> CheckedRecords(const TCheckList& list, const TPOIList& records) {
    std::vector<bool> checked(size_t(records.Count()));
    for (int row = 0; row < list.Count(); ++row) {
        if (!list.CheckedShownAt(row))
            continue;
        records.At(list.TagAt(row)); // range check
        checked[size_t(list.TagAt(row))] = true;
    }
    return checked;
}
