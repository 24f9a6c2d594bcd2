#pragma once

#include "devicefinder.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Looks at a device's folders on a thread of its own, so that a volume that never answers (a
// network volume that hangs, a device that stalls) holds up no one: the caller takes what was found
// whenever it likes and gives up when it has waited long enough.
class TDeviceSearch {
public:
    using TLookup = std::function<std::optional<TDevice>(const QString& folder)>;

    // Starts looking at `folders` (the mounted volumes when empty) with `lookup`.
    explicit TDeviceSearch(QStringList folders, TLookup lookup = &DeviceAt);
    // Leaves a search still under way to itself: its thread ends once the look-up it waits for
    // returns, and whatever that finds is dropped.
    ~TDeviceSearch();
    TDeviceSearch(const TDeviceSearch&) = delete;
    TDeviceSearch& operator=(const TDeviceSearch&) = delete;

    // The devices found since the last call, in the order of the folders.
    std::vector<TDevice> TakeFound();
    // Whether every folder was looked at.
    bool Ended() const;
    // The folder being looked at, empty before the list of volumes is known and after the end.
    QString Current() const;

private:
    struct TShared;
    std::shared_ptr<TShared> shared_;
};
