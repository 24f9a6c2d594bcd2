#pragma once

#include "bytesink.h"
#include "gpxwriter.h"
#include "ov2reader.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Writes GPX waypoints from OV2 records on two threads: blocks of records go in turn to a helper
// thread and to the caller's, each formatting into a buffer of its own, and the buffers are handed
// on in record order. Formatting is most of the work of a large OV2 to GPX conversion, and a block
// takes far longer to format than to hand over. The output is that of TGPXOutput::AddFrom8Bit.
class TGPXBlocks {
public:
    // `out` has the header already; Finish adds the waypoints, not the end of the document.
    explicit TGPXBlocks(TByteSink& out);
    ~TGPXBlocks();
    TGPXBlocks(const TGPXBlocks&) = delete;
    TGPXBlocks& operator=(const TGPXBlocks&) = delete;

    // The record's strings must stay valid until Finish.
    void Add(const TOV2Record& record);
    void Finish();

private:
    struct Block {
        std::vector<TOV2Record> records;
        TByteSink bytes; // in memory
    };
    void format(Block& block);
    void formatPair();
    void run();

    TByteSink& out_;
    Block blocks_[2]; // [0] for the helper, [1] for the caller
    std::mutex mutex_;
    std::condition_variable changed_;
    bool helperBusy_ = false;
    bool stop_ = false;
    std::exception_ptr helperError_;
    std::thread helper_; // last: it starts once everything else is there
};
