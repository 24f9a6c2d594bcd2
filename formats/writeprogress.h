#pragma once

#include "poidata.h"

#include <exception>
#include <functional>

// Tells whoever waits for a save how far it has come: `written` of `total` records, every
// kWriteProgressStep records. The listener may throw (TSaveCancelled, for one) to give the save
// up; the file replacement then leaves the old file as it was.
using TWriteProgress = std::function<void(int written, int total)>;
constexpr int kWriteProgressStep = 4096;

// Raised by a listener when the user cancels a save.
class TSaveCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The save was cancelled."; }
};

// The listener of the saves made in a scope (the window's); writers outside any scope report to
// nobody. Scopes nest, the inner one listening while it lasts.
class TWriteProgressScope {
public:
    explicit TWriteProgressScope(TWriteProgress progress);
    ~TWriteProgressScope();
    TWriteProgressScope(const TWriteProgressScope&) = delete;
    TWriteProgressScope& operator=(const TWriteProgressScope&) = delete;

private:
    TWriteProgress progress_;
    const TWriteProgress* outer_;
};

// A writer's count of the records it wrote: one step per record, a call of the listener every
// kWriteProgressStep of them, and no more than an increment and a test without a listener.
class TRecordProgress {
public:
    explicit TRecordProgress(int total);
    void Step() {
        if (++written_ == next_)
            report();
    }

private:
    void report();

    const TWriteProgress* listener_;
    int total_;
    int written_ = 0;
    int next_;
};

// Hands every record to a writer's one-record-at-a-time output in list order, counting them for
// the listener of the save.
template <class Output>
void AddEachRecord(Output& output, const TPOIList& records) {
    TRecordProgress progress(records.Count());
    for (const TPOIData r : records) {
        output.Add(r.name, r.id, r.long_, r.lat);
        progress.Step();
    }
}
