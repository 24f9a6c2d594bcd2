#pragma once

#include <rapidjson/allocators.h>
#include <rapidjson/internal/stack.h>

#include <algorithm>
#include <cstddef>
#include <vector>

// The allocator type that selects the stack below for a rapidjson::GenericReader.
struct JsonStackAllocator : rapidjson::CrtAllocator {};

namespace rapidjson::internal {

// RapidJSON 1.1 (Debian 12) starts its reader's stack without memory and on the first push of every
// parse compares a null pointer plus an offset with its end, which is undefined behaviour. This
// stack holds its first block from the start, and offers what the reader uses of the original.
template <> class Stack<JsonStackAllocator> {
public:
    Stack(JsonStackAllocator*, size_t capacity) : bytes_(std::max<size_t>(capacity, 256)) {}

    template <typename T> T* Push(size_t count = 1) {
        const size_t top = top_ + sizeof(T) * count;
        if (top > bytes_.size())
            bytes_.resize(std::max(top, bytes_.size() + bytes_.size() / 2));
        T* at = reinterpret_cast<T*>(bytes_.data() + top_);
        top_ = top;
        return at;
    }
    template <typename T> T* Pop(size_t count) {
        top_ -= sizeof(T) * count;
        return reinterpret_cast<T*>(bytes_.data() + top_);
    }
    template <typename T> T* Top() { return reinterpret_cast<T*>(bytes_.data() + top_ - sizeof(T)); }
    void Clear() { top_ = 0; }

private:
    std::vector<char> bytes_;
    size_t top_ = 0;
};

} // namespace rapidjson::internal
