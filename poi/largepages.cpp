/*
 * Rounds a buffer inward to whole extents and passes them to madvise on Linux; elsewhere the body
 * is empty.
 */
#include "largepages.h"

#include <cstdint>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

void AdviseLargePages([[maybe_unused]] void* data, [[maybe_unused]] qsizetype size) {
#ifdef Q_OS_LINUX
    constexpr std::uintptr_t extent = std::uintptr_t(2) << 20;
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    // A 3 MiB buffer at address 1 MiB covers 2 to 4 MiB.
    const std::uintptr_t begin = (address + extent - 1) & ~(extent - 1);
    const std::uintptr_t end = (address + std::uintptr_t(size)) & ~(extent - 1);
    if (size > 0 && end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // a hint: errors ignored
#endif
}
