/*
 * Collects records in two blocks, formats both at the same time once they are full, and appends
 * the results to the sink in order. The mutex guards the two flags, and helperBusy_ says which
 * thread may touch the first block and helperError_. Records still waiting are written by Finish
 * alone; the destructor just stops the helper.
 */
#include "gpxblocks.h"

namespace {
// Some 400 kB of GPX: large enough that handing over costs little, small enough to stay in cache.
constexpr size_t blockRecords = 4096;
} // namespace

TGPXBlocks::TGPXBlocks(TByteSink& out) : out_(out), helper_([this] { run(); }) {
    for (Block& b : blocks_)
        b.records.reserve(blockRecords);
}

TGPXBlocks::~TGPXBlocks() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    helper_.join();
}

void TGPXBlocks::format(Block& block) {
    block.bytes.Rewind();
    TGPXOutput gpx(block.bytes);
    for (const TOV2Record& r : block.records)
        gpx.AddFrom8Bit(r.name, r.id, r.long_, r.lat);
}

void TGPXBlocks::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stop_ || helperBusy_; });
        if (stop_)
            return;
        lock.unlock();
        try {
            format(blocks_[0]);
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is kept for
            // formatPair to raise.
            helperError_ = std::current_exception();
        }
        lock.lock();
        helperBusy_ = false;
        changed_.notify_all();
    }
}

// The helper formats the first block while this thread formats the second; both are then handed
// on in order.
void TGPXBlocks::formatPair() {
    if (!blocks_[0].records.empty()) {
        {
            std::lock_guard lock(mutex_);
            helperBusy_ = true;
        }
        changed_.notify_all();
    }
    std::exception_ptr error;
    try {
        format(blocks_[1]);
    } catch (...) {
        // Held back until the helper is idle, as unwinding now could let the caller change a block
        // still being read.
        error = std::current_exception();
    }
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !helperBusy_; });
    }
    if (helperError_)
        std::rethrow_exception(helperError_);
    if (error)
        std::rethrow_exception(error);
    for (Block& b : blocks_) {
        if (!b.records.empty()) {
            out_.Bytes().append(b.bytes.Bytes());
            out_.Drain();
        }
        b.records.clear();
    }
}

void TGPXBlocks::Add(const TOV2Record& record) {
    Block& b = blocks_[0].records.size() < blockRecords ? blocks_[0] : blocks_[1];
    b.records.push_back(record);
    if (blocks_[1].records.size() == blockRecords)
        formatPair();
}

void TGPXBlocks::Finish() {
    // The first block fills first, so when it is empty the second is too.
    if (!blocks_[0].records.empty())
        formatPair();
}
