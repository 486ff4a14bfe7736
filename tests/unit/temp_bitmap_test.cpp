/*
 * Feeds the bitmap reader encoded files, cut-off files and headers with extreme sizes, and checks
 * the fields, the pixels and the decision to upload. The plain forms of operator new and delete
 * are replaced for the whole program, so requests through them pass tracked_malloc, which keeps a
 * shared high-water mark. Tests that judge memory use set the mark to 0 after building their input
 * and check it straight after the read. Inputs come mostly from encode_bitmap_file, or from
 * file_with when a header must hold chosen values.
 */
#include "viewer/temp_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/unit/huge_file_reader.h"
#include "toolkit/bitmap_file.h"

// The largest single allocation since the last reset: a hostile header must never make the reader
// ask for more than the file holds. Every plain (non-array, non-aligned) form is replaced, so that what
// one form allocates another can free, also where a sanitizer supplies the array and aligned forms.
namespace {
// Atomic because operator new can run on several threads. Its constant initial value is in place
// before any constructor of a static object could allocate.
std::atomic<size_t> g_largest_allocation{0};

// Far above anything the program allocates (the large photograph is 12 MiB), so that a runaway request
// fails the test at once instead of paging through gigabytes.
constexpr size_t kAllocationCap = size_t{256} << 20;

// Must not allocate through operator new itself, or it would call itself without end. A request
// over the cap is still recorded before it is refused.
void* tracked_malloc(size_t n) noexcept {
    size_t seen = g_largest_allocation.load();
    // A failed exchange reloads seen, so the loop ends once the mark is at least n. With the mark
    // at 100 and n at 300, another thread storing 500 first makes seen 500, and the larger value
    // stays.
    while (n > seen && !g_largest_allocation.compare_exchange_weak(seen, n)) {
    }
    // malloc(0) may return null, which the callers would take for failure, so an empty request
    // asks for one byte.
    return n > kAllocationCap ? nullptr : std::malloc(n ? n : 1);
}
}  // namespace

// GCC pairs these replacements with the library's own forms and warns of a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t n) {
    // Plain new may not return null, so a refused request becomes bad_alloc here, while the
    // nothrow form passes the null on.
    if (void* p = tracked_malloc(n)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return tracked_malloc(n); }
void operator delete(void* p) noexcept { std::free(p); }
// The size is not needed by free, but this form must be replaced as well, because the compiler may
// choose it for an ordinary delete.
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using toolkit::MemoryReader;
using viewer::TempBitmap;

// For tests that need only the resulting picture. Those that also look at the unread bytes or the
// allocation mark create the reader themselves.
viewer::TempBitmap read(std::vector<uint8_t> bytes) {
    MemoryReader in(std::move(bytes));
    return viewer::read_temp_bitmap(in);
}

// Reads from the highest byte down: 42 4D at width 2 gives 0x4D, then 0x4D42. Width may be at most
// 4, and at() throws when the field runs past the end.
uint32_t le_at(const std::vector<uint8_t>& b, size_t offset, size_t width) {
    uint32_t v = 0;
    for (size_t k = width; k-- > 0;) v = (v << 8) | b.at(offset + k);
    return v;
}

// The inverse of le_at: 1024 at width 4 is written as 00 04 00 00. The vector must already be long
// enough.
void put_le(std::vector<uint8_t>& b, size_t offset, size_t width, uint32_t v) {
    for (size_t k = 0; k < width; ++k) b.at(offset + k) = static_cast<uint8_t>(v >> (8 * k));
}

// A 54-byte header with only what the reader acts on, followed by `payload` bytes of 0xAB.
std::vector<uint8_t> file_with(int32_t width, int32_t height, uint16_t bits, uint32_t clr_used, size_t payload) {
    std::vector<uint8_t> b(54 + payload, 0xAB);
    std::fill(b.begin(), b.begin() + 54, 0);
    // The cast keeps the bits of a negative size, so -4 is stored as FC FF FF FF.
    put_le(b, 18, 4, static_cast<uint32_t>(width));
    put_le(b, 22, 4, static_cast<uint32_t>(height));
    put_le(b, 28, 2, bits);
    put_le(b, 46, 4, clr_used);
    return b;
}

// The header as read, in file order.
std::vector<int64_t> fields(const TempBitmap& b) {
    // The order must stay the same as in the offsets and widths arrays of
    // ReaderTakesEachFieldFromItsOffset, which pairs them by index. int64_t holds signed and
    // unsigned 32-bit fields alike.
    return {b.bfType,        b.bfSize,         b.bfReserved1,     b.bfReserved2,
            b.bfOffBits,     b.biSize,         b.biWidth,         b.biHeight,
            b.biPlanes,      b.biBitCount,     b.biCompression,   b.biSizeImage,
            b.biXPelsPerMeter, b.biYPelsPerMeter, b.biClrUsed,    b.biClrImportant};
}

// A 4 x 2 picture, top row red green blue white, bottom row four greys.
toolkit::Dib four_by_two() {
    // Four pixels of 3 bytes make a row of 12, already a multiple of 4, so the encoded rows need
    // no padding.
    const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255,
                           10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40};
    return toolkit::dib_from_rgb_top_down(rgb, 4, 2, 3);
}

TEST(TempBitmapFile, EncodedHeaderFieldsSitAtTheirPackedOffsets) {
    const std::vector<uint8_t> file = toolkit::encode_bitmap_file(four_by_two());
    // Stops the test on a wrong size, before le_at could throw on a short file. The 24 are two
    // rows of 12 bytes.
    ASSERT_EQ(file.size(), 54u + 24u);
    struct Field {
        size_t offset, width;
        uint32_t value;
    };
    const Field expected[] = {
        {0, 2, 0x4D42},  // "BM"
        {2, 4, 78},      // bfSize, straight after bfType
        {6, 2, 0},  {8, 2, 0},  {10, 4, 54}, {14, 4, 40}, {18, 4, 4},  {22, 4, 2},
        {26, 2, 1}, {28, 2, 24}, {30, 4, 0}, {34, 4, 24}, {38, 4, 3780}, {42, 4, 3780}, {46, 4, 0}, {50, 4, 0},
    };
    for (const Field& f : expected) EXPECT_EQ(le_at(file, f.offset, f.width), f.value) << "offset " << f.offset;
}

TEST(TempBitmapFile, ReaderTakesEachFieldFromItsOffset) {
    std::vector<uint8_t> b(54);
    // Gives the 54 bytes the values 1 to 54, so a field taken from a wrong place shows. bfSize, at
    // offset 2, covers 03 04 05 06 and must read 0x06050403.
    for (size_t k = 0; k < b.size(); ++k) b[k] = static_cast<uint8_t>(k + 1);
    const TempBitmap bmp = read(b);
    const size_t offsets[] = {0, 2, 6, 8, 10, 14, 18, 22, 26, 28, 30, 34, 38, 42, 46, 50};
    const size_t widths[] = {2, 4, 2, 2, 4, 4, 4, 4, 2, 2, 4, 4, 4, 4, 4, 4};
    const std::vector<int64_t> got = fields(bmp);
    for (size_t f = 0; f < got.size(); ++f) {
        // No byte is above 54, so no field has its top bit set and sign extension cannot affect
        // the comparison.
        const uint32_t raw = le_at(b, offsets[f], widths[f]);
        EXPECT_EQ(static_cast<uint32_t>(got[f]), raw) << "field " << f;
    }
}

TEST(TempBitmapFile, RoundTripGivesTheRowsFromOffset54BottomRowFirst) {
    const toolkit::Dib dib = four_by_two();
    const std::vector<uint8_t> file = toolkit::encode_bitmap_file(dib);
    struct Case {
        const char* name;
        size_t trailing;
    };
    // With 7 bytes added, the pixels must still be exactly the 24 that the header calls for.
    for (const Case c : {Case{"exact", 0}, Case{"with trailing bytes", 7}}) {
        std::vector<uint8_t> bytes = file;
        bytes.insert(bytes.end(), c.trailing, 0xEE);
        const TempBitmap bmp = read(bytes);
        ASSERT_TRUE(bmp.uploadable) << c.name;
        EXPECT_EQ(bmp.biWidth, 4) << c.name;
        EXPECT_EQ(bmp.biHeight, 2) << c.name;
        EXPECT_EQ(bmp.bytes_per_pixel, 3) << c.name;
        EXPECT_EQ(bmp.pixel_count, 24) << c.name;
        EXPECT_EQ(bmp.pixels, std::vector<uint8_t>(file.begin() + 54, file.end())) << c.name;
        const std::vector<uint8_t> bottom_left_grey = {10, 10, 10};
        EXPECT_EQ(std::vector<uint8_t>(bmp.pixels.begin(), bmp.pixels.begin() + 3), bottom_left_grey) << c.name;
        // Byte 12 begins the second stored row, which is the top of the picture. Red comes last
        // because a pixel is stored blue, green, red.
        const std::vector<uint8_t> top_left_red_as_bgr = {0, 0, 255};
        EXPECT_EQ(std::vector<uint8_t>(bmp.pixels.begin() + 12, bmp.pixels.begin() + 15), top_left_red_as_bgr)
            << c.name;
    }
}

TEST(TempBitmapFile, MissingHeaderBytesReadAsZero) {
    const std::vector<uint8_t> file = toolkit::encode_bitmap_file(four_by_two());
    // The lengths cut at nothing, inside bfType, inside biWidth and one byte before the end. A
    // field cut in the middle keeps the bytes it has: length 1 gives bfType 0x42.
    for (size_t length : {size_t{0}, size_t{1}, size_t{20}, size_t{53}}) {
        std::vector<uint8_t> prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        std::vector<uint8_t> zero_filled = prefix;
        zero_filled.resize(54, 0);
        const TempBitmap short_read = read(prefix);
        EXPECT_EQ(fields(short_read), fields(read(zero_filled))) << length;
        EXPECT_FALSE(short_read.uploadable) << length;
        EXPECT_TRUE(short_read.pixels.empty()) << length;
    }
    const TempBitmap empty = read({});
    EXPECT_EQ(fields(empty), std::vector<int64_t>(16, 0));
    EXPECT_EQ(empty.bytes_per_pixel, 0);
    EXPECT_EQ(empty.pixel_count, 0);
}

TEST(TempBitmapFile, TruncatedPixelDataIsNotUploaded) {
    std::vector<uint8_t> file = toolkit::encode_bitmap_file(four_by_two());
    file.pop_back();
    const TempBitmap bmp = read(file);
    EXPECT_FALSE(bmp.uploadable);
    EXPECT_TRUE(bmp.pixels.empty());
}

TEST(TempBitmapFile, HostileHeadersAreRefusedWithoutLargeAllocations) {
    struct Case {
        const char* name;
        int32_t width, height;
        uint16_t bits;
        uint32_t clr_used;
        bool uploadable;
    };
    // The payload is 64 bytes, so a size computed in 32 bits would seem to fit: 16 * 268435457 * 3
    // is three times 2^32 plus 48. The last three cases have enough payload too, but their rows
    // are not a multiple of 4 bytes.
    const Case cases[] = {
        {"plain 4x2, 24 bits", 4, 2, 24, 0, true},
        {"colour count ignored at 24 bits", 4, 2, 24, 0xFFFFFFFFu, true},
        {"huge width", 0x7FFFFFFC, 2, 24, 0, false},
        {"huge height", 4, 0x7FFFFFFF, 24, 0, false},
        {"both huge", 0x7FFFFFFC, 0x7FFFFFFF, 24, 0, false},
        {"product overflows 32 bits", 65536, 65536, 24, 0, false},
        {"product wraps to 48 bytes in 32 bits", 16, 268435457, 24, 0, false},
        {"negative width", -4, 2, 24, 0, false},
        {"negative height (top-down)", 4, -2, 24, 0, false},
        {"both negative", -4, -2, 24, 0, false},
        {"most negative width", INT32_MIN, 1, 24, 0, false},
        {"zero width", 0, 2, 24, 0, false},
        {"zero height", 4, 0, 24, 0, false},
        {"8 bits", 4, 2, 8, 0, false},
        {"32 bits", 4, 2, 32, 0, false},
        {"largest bit count", 0x7FFFFFFC, 0x7FFFFFFF, 0xFFFF, 0, false},
        {"8 bits, huge colour table", 4, 2, 8, 0xFFFFFFFFu, false},
        {"16 bits, colour table of 4 GiB", 4, 2, 16, 0x40000000u, false},
        {"row of 15 bytes", 5, 1, 24, 0, false},
        {"row of 3 bytes", 1, 2, 24, 0, false},
        {"row of 6 bytes", 2, 2, 24, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = file_with(c.width, c.height, c.bits, c.clr_used, 64);
        // Taken before the move, which hands the bytes to the reader. It is 54 + 64 = 118 for
        // these cases, and that is the limit for a single allocation.
        const size_t input_size = bytes.size();
        MemoryReader in(std::move(bytes));
        g_largest_allocation = 0;
        const TempBitmap bmp = viewer::read_temp_bitmap(in);
        EXPECT_LE(g_largest_allocation.load(), input_size) << c.name;
        EXPECT_EQ(bmp.uploadable, c.uploadable) << c.name;
        if (c.uploadable)
            EXPECT_EQ(bmp.pixels.size(), static_cast<size_t>(bmp.pixel_count)) << c.name;
        else
            EXPECT_TRUE(bmp.pixels.empty()) << c.name;
    }
}


TEST(TempBitmapFile, PixelBytesMustFitThirtyTwoBitsEvenInAHugeFile) {
    struct Case {
        int32_t width, height;
        bool uploadable;
    };
    const Case cases[] = {
        {4, 2, true},
        {32768, 32768, false},     // 3 GiB: beyond int32
        {65536, 65536, false},     // 12 GiB, 0 in 32 bits
        {16, 268435457, false},    // 48 in 32 bits
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> header = file_with(c.width, c.height, 24, 0, 0);
        // The total of 16 GiB includes the header and exceeds the largest case, 12 GiB and 48
        // bytes, so a refusal here cannot come from a file that is too short.
        HugeFileReader in(header.data(), header.size(), uint64_t{16} << 30);
        const TempBitmap bmp = viewer::read_temp_bitmap(in);
        EXPECT_EQ(bmp.uploadable, c.uploadable) << c.width << "x" << c.height;
        EXPECT_EQ(bmp.pixels.size(), c.uploadable ? size_t{24} : 0) << c.width << "x" << c.height;
    }
}

TEST(TempBitmapFile, BytesPerPixelRoundsHalfToEven) {
    // The halves decide: 4 / 8 = 0.5 gives 0, 12 / 8 = 1.5 gives 2, 20 / 8 = 2.5 gives 2 and 28 /
    // 8 = 3.5 gives 4. The top value, 65535 / 8 = 8191.875, gives 8192.
    const std::pair<uint16_t, int16_t> cases[] = {{0, 0},  {1, 0},  {4, 0},  {5, 1},  {8, 1},  {12, 2},
                                                  {16, 2}, {20, 2}, {24, 3}, {28, 4}, {32, 4}, {0xFFFF, 8192}};
    for (const auto& [bits, bytes] : cases) EXPECT_EQ(read(file_with(4, 2, bits, 0, 0)).bytes_per_pixel, bytes) << bits;
}

TEST(TempBitmapFile, ColourTableBelow24BitsIsSteppedOverWithoutBeingHeld) {
    struct Case {
        uint32_t clr_used;
        size_t payload;
        uint64_t left_behind;  // bytes still unread after the table
    };
    // A table entry takes 4 bytes, so 2 entries step over 8 bytes and a payload of 12 leaves 4.
    const Case cases[] = {
        {2, 8, 0},
        {2, 12, 4},
        {0xFFFFFFFFu, 6, 0},  // a table beyond the file's end stops there
        {0, 8, 8},
    };
    for (const Case& c : cases) {
        MemoryReader in(file_with(4, 2, 8, c.clr_used, c.payload));
        g_largest_allocation = 0;
        const TempBitmap bmp = viewer::read_temp_bitmap(in);
        // Exactly 0 means that the reader made no tracked allocation at all, not even a small one
        // for the table.
        EXPECT_EQ(g_largest_allocation.load(), 0u) << c.clr_used;
        EXPECT_EQ(in.remaining(), c.left_behind) << c.clr_used;
        EXPECT_FALSE(bmp.uploadable) << c.clr_used;
    }
    // A table of 2^29 entries and more in a file of gigabytes: nothing of it is allocated.
    for (uint32_t clr_used : {0x20000000u, 0x3FFFFFFFu, 0xFFFFFFFFu}) {
        const std::vector<uint8_t> header = file_with(1024, 1024, 8, clr_used, 0);
        HugeFileReader in(header.data(), header.size(), uint64_t{16} << 30);
        g_largest_allocation = 0;
        const TempBitmap bmp = viewer::read_temp_bitmap(in);
        EXPECT_EQ(g_largest_allocation.load(), 0u) << clr_used;
        const uint64_t behind = (uint64_t{16} << 30) - 54;
        // Widening before the multiplication keeps 0xFFFFFFFF * 4 from wrapping. That product is
        // 2^34 - 4, more than the 2^34 - 54 bytes after the header, so min makes the expected
        // remainder 0.
        EXPECT_EQ(in.remaining(), behind - std::min(behind, uint64_t{clr_used} * 4)) << clr_used;
        EXPECT_FALSE(bmp.uploadable) << clr_used;
        // The count is filled in even though the picture is refused: 8 bits are 1 byte per pixel,
        // times 1024 by 1024.
        EXPECT_EQ(bmp.pixel_count, 1024 * 1024) << clr_used;
    }
}

TEST(TextureChoice, OnlyExactly1024PicksTheSmallPhotoAndTheLowNotice) {
    // 1023 and 1025 show that neighbours of 1024 do not count, and -1024 that the sign matters.
    const std::pair<int32_t, bool> cases[] = {{1024, true}, {0, false},    {512, false}, {1023, false},
                                              {1025, false}, {2048, false}, {4096, false}, {8192, false},
                                              {-1024, false}};
    for (const auto& [size, small] : cases) {
        const viewer::TextureChoice choice = viewer::choose_texture(size);
        EXPECT_EQ(choice.small_photo, small) << size;
        EXPECT_EQ(choice.low_notice, small) << size;
    }
}

}  // namespace
