#pragma once

#include "checklist.h"
#include "poidata.h"

// Checks every item of both lists, then unchecks the items whose record has a counterpart in the
// other list: a record with the same non-empty id, or with the same name (bytes compared exactly).
// An absent list pairs nothing. Takes time in proportion to the lengths, not their product.
void CompareRecordLists(TCheckList& poiList, const TPOIList* pois, TCheckList& dumpList, const TPOIList* dump);

// Removes the checked items and their records; the other items keep their order and get their
// record's new index as tag.
void DeleteCheckedPOIs(TCheckList& list, TPOIList& records);

// Appends a copy of every checked item of `from` (in display order) and its record to `to`,
// unchecked, and unchecks the source items.
void CopyCheckedPOIs(TCheckList& fromList, const TPOIList* fromRecords, TCheckList& toList, TPOIList& toRecords);
