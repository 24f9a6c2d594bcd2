#pragma once

#include <QtGlobal>

// Asks the system to back a large buffer that is about to be filled with large pages, where it can:
// a buffer of many megabytes costs a fault for every small page on first touch, and in a virtual
// machine each fault is dear (reading a 20 MB file took four times as long as parsing it). Only the
// whole 2 MiB extents inside [data, data + size) are covered; anything else is left as it is. A hint
// without effect where the system has no such call or refuses.
void AdviseLargePages(void* data, qsizetype size);
