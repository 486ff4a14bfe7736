// The picture saver's file format: a 24-bit uncompressed Windows bitmap, and the in-memory DIB it is made from.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace toolkit {

constexpr uint32_t kBitmapFileHeaderSize = 14;
constexpr uint32_t kBitmapInfoHeaderSize = 40;
constexpr uint32_t kBitmapPixelOffset = kBitmapFileHeaderSize + kBitmapInfoHeaderSize;  // 54
constexpr int32_t kBitmapPelsPerMetre = 3780;  // 96 dots per inch

// The rows of a picture, held with room for a bitmap file's header in front of them, so that the whole file
// leaves in one write without a copy of the picture.
class DibBits {
public:
    DibBits() = default;
    explicit DibBits(size_t n) : mem_(new uint8_t[room_for(n)]), size_(n) {}  // n bytes, not cleared
    DibBits(const std::vector<uint8_t>& bytes) : DibBits(bytes.size()) { std::copy(bytes.begin(), bytes.end(), data()); }
    DibBits(const DibBits& o) : DibBits(o.size_) { std::copy(o.begin(), o.end(), data()); }
    DibBits(DibBits&&) noexcept = default;
    DibBits& operator=(DibBits o) noexcept {
        mem_.swap(o.mem_);
        std::swap(size_, o.size_);
        return *this;
    }
    void assign(size_t n, uint8_t value) {
        *this = DibBits(n);
        std::fill(begin(), end(), value);
    }

    uint8_t* data() { return mem_ ? mem_.get() + kBitmapPixelOffset : nullptr; }
    const uint8_t* data() const { return mem_ ? mem_.get() + kBitmapPixelOffset : nullptr; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t* begin() { return data(); }
    uint8_t* end() { return data() + size_; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + size_; }
    uint8_t& operator[](size_t k) { return data()[k]; }
    uint8_t operator[](size_t k) const { return data()[k]; }
    // The header's room: kBitmapPixelOffset bytes right before data(); null when nothing is held.
    uint8_t* header_room() { return mem_.get(); }

    friend bool operator==(const DibBits& a, const std::vector<uint8_t>& b) {
        return a.size() == b.size() && std::equal(b.begin(), b.end(), a.begin());
    }
    friend bool operator==(const std::vector<uint8_t>& a, const DibBits& b) { return b == a; }

private:
    static size_t room_for(size_t n) {
        if (n > SIZE_MAX - kBitmapPixelOffset) throw std::bad_alloc();
        return kBitmapPixelOffset + n;
    }
    std::unique_ptr<uint8_t[]> mem_;
    size_t size_ = 0;
};

// A 24-bit picture laid out as a Windows DIB holds it: rows bottom-up, pixels blue-green-red,
// every row padded to a multiple of 4 bytes. bits.size() == dib_stride(width) * height.
struct Dib {
    int32_t width = 0;
    int32_t height = 0;
    DibBits bits;
};

// Bytes of one 24-bit row including its padding; 0 for a width below 1.
size_t dib_stride(int32_t width);

// The whole file: packed 14-byte file header, 40-byte BITMAPINFOHEADER, then the rows as they stand.
// Fails (kErrInvalidPicture) on a negative size or bits of the wrong length, (kErrOverflow) past 4 GiB.
std::vector<uint8_t> encode_bitmap_file(const Dib& dib);

// The same file's 54 header bytes alone, with the same checks: the rows follow them as dib.bits stands.
std::vector<uint8_t> encode_bitmap_header(const Dib& dib);

// Puts those 54 bytes into the room in front of dib.bits, which then starts the whole file:
// kBitmapPixelOffset + dib.bits.size() bytes from dib.bits.header_room(). Same checks.
void put_bitmap_header(Dib& dib);

// Converts a top-down buffer of w x h pixels with 1 (grey), 2 (grey, alpha), 3 (RGB) or 4 (RGBA)
// channels, as an image decoder returns it; alpha is dropped. Fails (kErrInvalidPicture) on bad arguments.
Dib dib_from_rgb_top_down(const uint8_t* rgb, int w, int h, int channels);

}  // namespace toolkit
