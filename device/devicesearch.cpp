/*
 * Runs the look-ups one after another on a detached thread and passes the results through a state
 * that the thread and the object own jointly. One mutex guards that state, and the callers poll
 * it.
 */
#include "devicesearch.h"

#include <mutex>
#include <thread>

struct TDeviceSearch::TShared {
    mutable std::mutex mutex;
    std::vector<TDevice> found;
    QString current;
    bool ended = false;
};

TDeviceSearch::TDeviceSearch(QStringList folders, TLookup lookup) : shared_(std::make_shared<TShared>()) {
    // The thread holds its own share of the state, so it may outlive this object.
    std::thread([shared = shared_, folders = std::move(folders), lookup = std::move(lookup)] {
        const QStringList candidates = folders.isEmpty() ? MountedVolumes() : folders;
        for (const QString& folder : candidates) {
            {
                const std::lock_guard lock(shared->mutex);
                shared->current = folder;
            }
            // Called without the lock, so a look-up that hangs cannot block TakeFound, Ended or
            // Current.
            std::optional<TDevice> device = lookup(folder);
            const std::lock_guard lock(shared->mutex);
            if (device)
                shared->found.push_back(std::move(*device));
        }
        const std::lock_guard lock(shared->mutex);
        shared->current.clear();
        shared->ended = true;
    }).detach();
}

TDeviceSearch::~TDeviceSearch() = default;

// Leaves an empty list behind, so each device is handed out once. A caller that asks Ended first
// and then takes misses none, as the last device is stored before the end is set.
std::vector<TDevice> TDeviceSearch::TakeFound() {
    const std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->found, {});
}

bool TDeviceSearch::Ended() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->ended;
}

QString TDeviceSearch::Current() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->current;
}
