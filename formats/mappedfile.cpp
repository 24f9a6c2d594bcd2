#include "mappedfile.h"

#ifdef Q_OS_LINUX

#include <atomic>
#include <csignal>
#include <cstdint>
#include <limits>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The mappings the fault handler may mend. A handler can take no lock, so the slots are atomics:
// a slot is taken by storing its end last and freed by clearing its end first.
struct TMappedSlot {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cut{false};
};
constexpr int slotCount = 16;
TMappedSlot mappedSlots[slotCount];
std::uintptr_t pageSize = 4096;
struct sigaction previous;
std::once_flag installed;
std::mutex slotsLock; // between threads that map and unmap, never in the handler

void onBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (TMappedSlot& s : mappedSlots) {
        const std::uintptr_t end = s.end.load();
        const std::uintptr_t begin = s.begin.load();
        if (end == 0 || address < begin || address >= end)
            continue;
        // Zero pages from the faulting one to the end; the faulting read is then repeated and
        // succeeds. mmap is a plain system call here, safe in a handler.
        const std::uintptr_t page = address & ~(pageSize - 1);
        void* const zeroes = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeroes != MAP_FAILED) {
            s.cut.store(true);
            return;
        }
    }
    // Not ours: whatever handled the signal before us does so now.
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_IGN && previous.sa_handler != SIG_DFL) {
        previous.sa_handler(signal);
    } else {
        // The default action, as if this handler had never been there.
        std::signal(SIGBUS, SIG_DFL);
        std::raise(SIGBUS);
    }
}

void install() {
    pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
    struct sigaction action = {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &previous);
}

} // namespace

TMappedFile::TMappedFile(int fd, qint64 size) {
    if (size <= 0 || quint64(size) > quint64(std::numeric_limits<qsizetype>::max()))
        return;
    std::call_once(installed, install);
    const std::lock_guard lock(slotsLock);
    int free = 0;
    while (free < slotCount && mappedSlots[free].end.load() != 0)
        ++free;
    if (free == slotCount)
        return; // the caller reads instead
    void* const data = mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (data == MAP_FAILED)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    mappedSlots[free].cut.store(false);
    mappedSlots[free].begin.store(begin);
    mappedSlots[free].end.store(begin + std::uintptr_t(size));
    data_ = static_cast<const char*>(data);
    size_ = qsizetype(size);
    slot_ = free;
}

TMappedFile::~TMappedFile() {
    if (!data_)
        return;
    const std::lock_guard lock(slotsLock);
    mappedSlots[slot_].end.store(0);
    mappedSlots[slot_].begin.store(0);
    munmap(const_cast<char*>(data_), size_t(size_));
}

bool TMappedFile::WasCut() const {
    return slot_ >= 0 && mappedSlots[slot_].cut.load();
}

#else

// Elsewhere files are read.
TMappedFile::TMappedFile(int, qint64) {}
TMappedFile::~TMappedFile() = default;
bool TMappedFile::WasCut() const {
    return false;
}

#endif
