#include "listcommands.h"

#include "byteset.h"

#include <vector>

namespace {

// The names and non-empty ids of a record list, for lookups in constant time.
struct Keys {
    TByteSet names;
    TByteSet ids;

    explicit Keys(const TPOIList& records) : names(size_t(records.Count())), ids(size_t(records.Count())) {
        for (const TPOIData r : records) {
            names.insert(r.name);
            if (!r.id.isEmpty())
                ids.insert(r.id);
        }
    }
    bool hasCounterpart(const TPOIData& r) const {
        return (!r.id.isEmpty() && ids.contains(r.id)) || names.contains(r.name);
    }
};

// Which records of `records` have a counterpart among `other`.
std::vector<bool> paired(const TPOIList& records, const Keys& other) {
    std::vector<bool> result(size_t(records.Count()));
    for (int i = 0; i < records.Count(); ++i)
        result[size_t(i)] = other.hasCounterpart(records[i]);
    return result;
}

} // namespace

// Searching each list for each record of the other, as a record's own search and the other list's
// searches for it both end in the same answer: a record is unchecked exactly when it has a
// counterpart. So two lookups per record do what the pairwise search did.
void CompareRecordLists(TCheckList& poiList, const TPOIList* pois, TCheckList& dumpList, const TPOIList* dump) {
    if (!pois || !dump) {
        poiList.CheckUnpaired({}); // every entry, shown or not
        dumpList.CheckUnpaired({});
        return;
    }
    const std::vector<bool> poiPaired = paired(*pois, Keys(*dump));
    const std::vector<bool> dumpPaired = paired(*dump, Keys(*pois));
    poiList.CheckUnpaired(poiPaired);
    dumpList.CheckUnpaired(dumpPaired);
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
