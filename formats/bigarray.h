#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

// An array of plain values that may grow to many megabytes, kept in memory of its own from the
// system. It grows in place or by moving its pages (mremap), never by copying, and asks for huge
// pages: on virtual machines touching a fresh 4 KiB page for the first time costs far more than
// filling it, so a vector that doubles (and copies into fresh pages) pays for its memory twice.
template <class T> class TBigArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    TBigArray() = default;
    TBigArray(TBigArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
          bytes_(std::exchange(other.bytes_, 0)) {}
    TBigArray& operator=(TBigArray&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    ~TBigArray() {
        if (data_)
            munmap(data_, bytes_);
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }
    operator std::span<T>() { return {data_, size_}; }
    operator std::span<const T>() const { return {data_, size_}; }

    // Room for `n` values; untouched room costs address space only.
    void reserve(size_t n) {
        if (n * sizeof(T) > bytes_)
            grow(n * sizeof(T));
    }
    void push_back(const T& value) {
        if ((size_ + 1) * sizeof(T) > bytes_)
            grow(std::max((size_ + 1) * sizeof(T), bytes_ * 2));
        data_[size_++] = value;
    }
    // Drops the values from `n` on; the memory stays.
    void truncate(size_t n) { size_ = std::min(size_, n); }

private:
    static constexpr size_t hugePage = size_t(2) << 20;

    void grow(size_t atLeast) {
        const size_t bytes = (atLeast + hugePage - 1) / hugePage * hugePage;
        void* const p = data_ ? mremap(data_, bytes_, bytes, MREMAP_MAYMOVE)
                              : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        // Huge pages only where whole ones are asked for, and only for a large array: a huge page
        // is memory as soon as it is touched at all. The advice is a hint; without huge pages the
        // array works all the same.
        const size_t huge = atLeast / hugePage * hugePage;
        if (huge >= 2 * hugePage)
            madvise(p, huge, MADV_HUGEPAGE);
        data_ = static_cast<T*>(p);
        bytes_ = bytes;
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t bytes_ = 0;
};
