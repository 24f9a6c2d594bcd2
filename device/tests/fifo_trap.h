#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A FIFO that no one writes to, as a hostile volume may hold one: whoever opens it to read without
// O_NONBLOCK waits for a writer for ever. After `patience` the trap plays that writer again and
// again, so that a test of code that waits fails instead of hanging, and Sprung() tells whether it
// had to.
class TFifoTrap {
public:
    TFifoTrap(const QByteArray& path, std::chrono::milliseconds patience = std::chrono::seconds(5))
        : path_(path) {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        watchdog_ = std::thread([this, patience] {
            std::unique_lock lock(mutex_);
            if (stop_.wait_for(lock, patience, [this] { return stopping_; }))
                return;
            while (!stop_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stopping_; })) {
                // Opening for writing without waiting succeeds only while someone has it open to read.
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    sprung_ = true;
                    ::close(fd);
                }
            }
        });
    }
    ~TFifoTrap() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stop_.notify_all();
        watchdog_.join();
    }
    bool Made() const { return made_; }
    bool Sprung() const { return sprung_; }

private:
    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> sprung_ = false;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread watchdog_;
};
