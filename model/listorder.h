#pragma once

#include "checklist.h"

// Puts the list's items into the order of their tags: the order of their records.
void SortByAppearance(TCheckList& list);
// Puts the list's items into the order of their texts, unit by unit, with the ASCII letters a to z
// taken as A to Z; equal texts in any order.
void SortByName(TCheckList& list);
