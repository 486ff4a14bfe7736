// Bytes of a picture held with room for a bitmap file's header in front of them, so that the whole file
// leaves in one write without a copy of the picture.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace toolkit {

constexpr uint32_t kBitmapFileHeaderSize = 14;
constexpr uint32_t kBitmapInfoHeaderSize = 40;
constexpr uint32_t kBitmapPixelOffset = kBitmapFileHeaderSize + kBitmapInfoHeaderSize;  // 54

class PixelBuffer {
public:
    PixelBuffer() = default;
    explicit PixelBuffer(size_t n);  // n bytes, not cleared (fails with std::bad_alloc)
    // n bytes to read a file into: kept memory as it stands, fresh memory cleared first (here a read into
    // memory never touched costs more than touching it and then reading).
    static PixelBuffer for_reading(size_t n);
    PixelBuffer(const std::vector<uint8_t>& bytes) : PixelBuffer(bytes.size()) {
        std::copy(bytes.begin(), bytes.end(), data());
    }
    PixelBuffer(const PixelBuffer& o) : PixelBuffer(o.size_) { std::copy(o.begin(), o.end(), data()); }
    PixelBuffer(PixelBuffer&& o) noexcept : mem_(o.mem_), capacity_(o.capacity_), size_(o.size_) {
        o.mem_ = nullptr;
        o.capacity_ = o.size_ = 0;
    }
    PixelBuffer& operator=(PixelBuffer o) noexcept {
        std::swap(mem_, o.mem_);
        std::swap(capacity_, o.capacity_);
        std::swap(size_, o.size_);
        return *this;
    }
    ~PixelBuffer();
    void assign(size_t n, uint8_t value) {
        *this = PixelBuffer(n);
        std::fill(begin(), end(), value);
    }

    uint8_t* data() { return mem_ ? mem_ + kBitmapPixelOffset : nullptr; }
    const uint8_t* data() const { return mem_ ? mem_ + kBitmapPixelOffset : nullptr; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t* begin() { return data(); }
    uint8_t* end() { return data() + size_; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + size_; }
    uint8_t& operator[](size_t k) { return data()[k]; }
    uint8_t operator[](size_t k) const { return data()[k]; }
    // The header's room: kBitmapPixelOffset bytes right before data(); null when nothing is held.
    uint8_t* header_room() { return mem_; }

    friend bool operator==(const PixelBuffer& a, const std::vector<uint8_t>& b) {
        return a.size() == b.size() && std::equal(b.begin(), b.end(), a.begin());
    }
    friend bool operator==(const std::vector<uint8_t>& a, const PixelBuffer& b) { return b == a; }

    // While one of these lives, the last large buffer given back is kept, its memory already in place, for
    // the next one that fits in it; the kept buffer goes when the last of these ends. A picture written to
    // a file and read straight back then costs one set of fresh pages, not two.
    class ReuseScope {
    public:
        ReuseScope();
        ~ReuseScope();
        ReuseScope(const ReuseScope&) = delete;
        ReuseScope& operator=(const ReuseScope&) = delete;
    };
    static size_t kept_bytes();  // the size of the buffer kept for reuse, 0 when none is

private:
    PixelBuffer(size_t n, bool* reused);
    uint8_t* mem_ = nullptr;
    size_t capacity_ = 0;  // bytes after the header room
    size_t size_ = 0;
};

}  // namespace toolkit
