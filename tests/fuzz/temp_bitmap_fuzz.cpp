// The temporary bitmap reader and its decision to upload, fed hostile files. The file under C:\tarvesk can
// come from another account, so whatever it holds:
// - nothing but the toolkit's failure or an allocation failure leaves the reader;
// - whenever it says upload, the pixel buffer holds exactly what glTexImage2D reads (width x height x 3
//   bytes, both positive, rows a multiple of 4 bytes), and they are the file's bytes behind the header;
// - it never holds more than the file's size plus a small constant, counted by the allocation hook below.
//
// Input: one byte of mode, then for a stand-in "huge" file five bytes of its claimed size (little-endian),
// then the file's first bytes. The huge stand-in answers zeros past those bytes without holding them, so
// that faults which need a file of gigabytes are within the fuzzer's reach.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "toolkit/failure.h"
#include "viewer/temp_bitmap.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/unit/huge_file_reader.h"

namespace {

// ---- allocation hook: every operator new form, counted while a read runs ----

constexpr size_t kSlack = 1024;                 // the "small constant" beyond the file's size
// Larger requests of the reader are refused, as out of memory would: keeps each run quick. The
// photographs' own sizes (3 and 12 MiB) are the unit tests' concern.
constexpr size_t kGrantLimit = size_t{1} << 20;

bool g_tracking = false;
size_t g_live = 0;     // bytes allocated since tracking began and not freed
size_t g_peak = 0;     // the most g_live reached, counting a refused request as if granted
size_t g_largest = 0;  // the largest single request
constexpr int kSlots = 256;
struct Slot {
    void* p;
    size_t n;
};
Slot g_slots[kSlots];  // what was allocated while tracking, so that only those count down when freed
int g_used = 0;

void note(void* p, size_t n) {
    if (!g_tracking) return;
    g_largest = std::max(g_largest, n);
    g_peak = std::max(g_peak, g_live + n);
    if (!p) return;
    g_live += n;
    if (g_used < kSlots) g_slots[g_used++] = Slot{p, n};  // beyond the slots it stays counted: an overestimate
}

void unnote(void* p) {
    if (!p || !g_tracking) return;
    for (int k = 0; k < g_used; ++k)
        if (g_slots[k].p == p) {
            g_live -= g_slots[k].n;
            g_slots[k] = g_slots[--g_used];
            return;
        }
}

void* hooked_alloc(size_t n) noexcept {
    void* p = g_tracking && n > kGrantLimit ? nullptr : std::malloc(n ? n : 1);
    note(p, n);
    return p;
}

void hooked_free(void* p) noexcept {
    unnote(p);
    std::free(p);
}

}  // namespace

void* operator new(size_t n) {
    if (void* p = hooked_alloc(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return hooked_alloc(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return hooked_alloc(n); }
void operator delete(void* p) noexcept { hooked_free(p); }
void operator delete[](void* p) noexcept { hooked_free(p); }
void operator delete(void* p, size_t) noexcept { hooked_free(p); }
void operator delete[](void* p, size_t) noexcept { hooked_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { hooked_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { hooked_free(p); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool huge = data[0] & 1;
    ++data, --size;
    uint64_t file_size = size;
    if (huge) {
        if (size < 5) return 0;
        uint64_t claimed = 0;
        for (int k = 4; k >= 0; --k) claimed = (claimed << 8) | data[k];
        data += 5, size -= 5;
        file_size = std::max<uint64_t>(claimed, size);
    }

    // The memory reader's own copy of the bytes is made before counting starts.
    std::vector<uint8_t> bytes(data, data + size);
    toolkit::MemoryReader memory(bytes);
    HugeFileReader stand_in(data, size, file_size);
    toolkit::ByteReader& in = huge ? static_cast<toolkit::ByteReader&>(stand_in) : memory;

    g_live = g_peak = g_largest = 0;
    g_used = 0;
    g_tracking = true;
    viewer::TempBitmap bmp;
    bool out_of_memory = false;
    try {
        bmp = viewer::read_temp_bitmap(in);
    } catch (const toolkit::Failure&) {
        return 0;  // the toolkit's own failure: the texture load goes on without a picture
    } catch (const std::bad_alloc&) {
        out_of_memory = true;  // refused by the hook: fine, as long as the request was within the file
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, "%s left the reader (file of %llu bytes)", e.what(), (unsigned long long)file_size);
    }
    g_tracking = false;

    FUZZ_CHECK(g_peak <= file_size + kSlack, "held %zu bytes at once (largest request %zu) for a file of %llu",
               g_peak, g_largest, (unsigned long long)file_size);
    if (out_of_memory || !bmp.uploadable) return 0;

    const int64_t w = bmp.biWidth, h = bmp.biHeight;
    FUZZ_CHECK(w > 0 && h > 0, "upload of %lld x %lld", (long long)w, (long long)h);
    const uint64_t row = (static_cast<uint64_t>(w) * 3 + 3) / 4 * 4;  // GL_UNPACK_ALIGNMENT stays 4
    FUZZ_CHECK(bmp.pixels.size() == static_cast<uint64_t>(w) * h * 3 && bmp.pixels.size() == row * h,
               "buffer of %zu bytes for %lld x %lld", bmp.pixels.size(), (long long)w, (long long)h);
    FUZZ_CHECK(bmp.pixel_count >= 0 && static_cast<size_t>(bmp.pixel_count) == bmp.pixels.size(),
               "pixel count %d for a buffer of %zu", bmp.pixel_count, bmp.pixels.size());
    // The file's bytes from offset 54 on: what the input holds, then the stand-in's zeros.
    const size_t held = size > 54 ? std::min(size - 54, bmp.pixels.size()) : 0;
    FUZZ_CHECK(held == 0 || std::memcmp(bmp.pixels.data(), data + 54, held) == 0, "pixels are not the file's");
    for (size_t k = held; k < bmp.pixels.size(); ++k)
        if (bmp.pixels[k] != 0) FUZZ_CHECK(false, "pixel byte %zu is not the file's", k);
    return 0;
}
