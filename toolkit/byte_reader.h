// Reading a file's bytes in turn, as the toolkit's binary file access does, over any byte source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace toolkit {

class ByteReader {
public:
    virtual ~ByteReader() = default;
    // Reads up to n bytes at the current position and moves past them; returns how many arrived.
    virtual size_t read(void* out, size_t n) = 0;
    // Bytes from the current position to the end.
    virtual uint64_t remaining() const = 0;
};

class MemoryReader : public ByteReader {
public:
    explicit MemoryReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    size_t read(void* out, size_t n) override {
        size_t take = n < bytes_.size() - pos_ ? n : bytes_.size() - pos_;
        if (take) std::memcpy(out, bytes_.data() + pos_, take);
        pos_ += take;
        return take;
    }
    uint64_t remaining() const override { return bytes_.size() - pos_; }

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

}  // namespace toolkit
