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
    // Moves past up to n bytes without keeping them; returns how many it passed.
    virtual uint64_t skip(uint64_t n) {
        uint8_t scratch[4096];
        uint64_t done = 0;
        while (done < n) {
            const size_t want = n - done < sizeof scratch ? static_cast<size_t>(n - done) : sizeof scratch;
            const size_t got = read(scratch, want);
            if (got == 0) break;
            done += got;
        }
        return done;
    }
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
    uint64_t skip(uint64_t n) override {
        const size_t take = n < remaining() ? static_cast<size_t>(n) : bytes_.size() - pos_;
        pos_ += take;
        return take;
    }

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

}  // namespace toolkit
