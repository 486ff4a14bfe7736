// A file of `size` bytes whose first bytes are `head` and the rest zeros, held without the zeros, so that
// the temporary bitmap reader can be shown files of gigabytes. Shared by the unit tests and the fuzz target.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "toolkit/byte_reader.h"

class HugeFileReader : public toolkit::ByteReader {
public:
    // head stays the caller's and must outlive the reader.
    HugeFileReader(const uint8_t* head, size_t head_size, uint64_t size)
        : head_(head), head_size_(head_size), size_(size) {}
    size_t read(void* out, size_t n) override {
        const size_t take = static_cast<size_t>(std::min<uint64_t>(n, remaining()));
        auto* bytes = static_cast<uint8_t*>(out);
        const size_t from_head = pos_ < head_size_ ? std::min<size_t>(take, head_size_ - pos_) : 0;
        if (from_head) std::memcpy(bytes, head_ + pos_, from_head);
        std::memset(bytes + from_head, 0, take - from_head);
        pos_ += take;
        return take;
    }
    uint64_t remaining() const override { return size_ - pos_; }
    // Moves on without reading, as the program's file does with its file pointer.
    uint64_t skip(uint64_t n) override {
        const uint64_t take = std::min(n, remaining());
        pos_ += take;
        return take;
    }

private:
    const uint8_t* head_;
    size_t head_size_;
    uint64_t size_;
    uint64_t pos_ = 0;
};
