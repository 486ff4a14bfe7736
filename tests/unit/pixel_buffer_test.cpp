// Picture memory kept for reuse inside a scope, and the reader's pixels in memory that held another picture.
#include "toolkit/pixel_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "toolkit/bitmap_file.h"
#include "toolkit/byte_reader.h"
#include "viewer/temp_bitmap.h"

namespace {

using toolkit::PixelBuffer;

constexpr size_t kLarge = size_t{3} << 20;  // the small photograph's rows

TEST(PixelBuffer, OnlyInsideAScopeIsALargeBufferGivenBackKeptForTheNextThatFits) {
    struct Case {
        const char* name;
        bool scoped;
        size_t first, second;
        bool reused;
    };
    const Case cases[] = {
        {"in a scope, the same size", true, kLarge, kLarge, true},
        {"in a scope, a smaller one that is still large", true, kLarge, kLarge / 2, true},
        {"in a scope, a larger one", true, kLarge, kLarge + 1, false},
        {"in a scope, a small one", true, kLarge, 4096, false},
        {"in a scope, small ones are not kept", true, 4096, 4096, false},
        {"outside any scope", false, kLarge, kLarge, false},
    };
    for (const Case& c : cases) {
        std::optional<PixelBuffer::ReuseScope> scope;
        if (c.scoped) scope.emplace();
        const uint8_t* first_memory = nullptr;
        {
            PixelBuffer first(c.first);
            first_memory = first.data();
        }
        EXPECT_EQ(PixelBuffer::kept_bytes(), c.scoped && c.first >= (1u << 20) ? c.first : 0) << c.name;
        PixelBuffer second(c.second);
        EXPECT_EQ(second.size(), c.second) << c.name;
        EXPECT_EQ(second.data() == first_memory, c.reused) << c.name;
        std::fill(second.begin(), second.end(), uint8_t{7});  // all of it is ours to write
    }
    EXPECT_EQ(PixelBuffer::kept_bytes(), 0u) << "each scope's end gives the kept memory back";
}

TEST(PixelBuffer, RoomForTheFileHeaderLiesRightBeforeTheRows) {
    toolkit::Dib dib;
    dib.width = 5;
    dib.height = 2;
    dib.bits.assign(16 * 2, 0x5A);
    toolkit::put_bitmap_header(dib);
    const std::vector<uint8_t> header = toolkit::encode_bitmap_header(dib);
    ASSERT_EQ(dib.bits.header_room() + toolkit::kBitmapPixelOffset, dib.bits.data());
    EXPECT_TRUE(std::equal(header.begin(), header.end(), dib.bits.header_room()));
    EXPECT_TRUE(std::all_of(dib.bits.begin(), dib.bits.end(), [](uint8_t b) { return b == 0x5A; }));

    toolkit::Dib empty;  // holds nothing yet: it is given room
    toolkit::put_bitmap_header(empty);
    ASSERT_NE(empty.bits.header_room(), nullptr);
    EXPECT_EQ(empty.bits.header_room()[2], 54);  // bfSize of a file of headers alone
}

// Promises more bytes than it gives, as a file cut short between the size check and the read would.
class ShortReader : public toolkit::ByteReader {
public:
    ShortReader(std::vector<uint8_t> bytes, uint64_t promised) : in_(std::move(bytes)), promised_(promised) {}
    size_t read(void* out, size_t n) override {
        const size_t got = in_.read(out, n);
        taken_ += got;
        return got;
    }
    uint64_t remaining() const override { return promised_ - taken_; }

private:
    toolkit::MemoryReader in_;
    uint64_t promised_;
    uint64_t taken_ = 0;
};

TEST(TempBitmapFile, PixelsReadIntoMemoryThatHeldAnotherPictureKeepNoneOfItsBytes) {
    // 1024 x 1024 at 24 bits, with only the first 1000 pixel bytes in the file.
    toolkit::Dib dib;
    dib.width = dib.height = 1024;
    dib.bits.assign(size_t{1024} * 1024 * 3, 0);
    std::vector<uint8_t> file = toolkit::encode_bitmap_file(dib);
    file.resize(54 + 1000);
    std::fill(file.begin() + 54, file.end(), uint8_t{0x11});

    const PixelBuffer::ReuseScope scope;
    {
        PixelBuffer earlier(kLarge);  // a picture given back, its bytes still in the memory
        std::fill(earlier.begin(), earlier.end(), uint8_t{0xEE});
    }
    ASSERT_EQ(PixelBuffer::kept_bytes(), kLarge);
    ShortReader in(file, 54 + kLarge);
    const viewer::TempBitmap bmp = viewer::read_temp_bitmap(in);
    ASSERT_TRUE(bmp.uploadable);
    ASSERT_EQ(bmp.pixels.size(), kLarge);
    EXPECT_EQ(PixelBuffer::kept_bytes(), 0u) << "the kept memory took the pixels";
    EXPECT_TRUE(std::all_of(bmp.pixels.begin(), bmp.pixels.begin() + 1000, [](uint8_t b) { return b == 0x11; }));
    EXPECT_EQ(std::count(bmp.pixels.begin() + 1000, bmp.pixels.end(), 0), static_cast<long>(kLarge - 1000))
        << "what the file did not give stays 0";
}

}  // namespace
