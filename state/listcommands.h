#pragma once

#include "checklist.h"
#include "poidata.h"

#include <vector>

// Checks every item of both lists, then unchecks the items whose record has a counterpart in the
// other list: a record with the same non-empty id, or with the same name (bytes compared exactly).
// An absent list pairs nothing. Takes time in proportion to the lengths, not their product.
void CompareRecordLists(TCheckList& poiList, const TPOIList* pois, TCheckList& dumpList, const TPOIList* dump);

// For every record, whether an item showing it is checked and shown (a filter hides the others). Raises a PinmarqError for an item whose
// tag lies outside the records, before anything changes.
std::vector<bool> CheckedRecords(const TCheckList& list, const TPOIList& records);
