/*
 * Allocates picture buffers with header room in front and, while a ReuseScope lives, passes one
 * large freed block on to the next buffer that fits.
 */
#include "toolkit/pixel_buffer.h"

#include <new>

namespace toolkit {

namespace {

// Only buffers this large are worth keeping: below it, fresh memory costs little.
constexpr size_t kKeepFrom = size_t{1} << 20;

// Scopes nest; the kept block is freed when the count returns to 0.
int reuse_scopes = 0;
uint8_t* kept = nullptr;
size_t kept_capacity = 0;

void drop_kept() {
    delete[] kept;
    kept = nullptr;
    kept_capacity = 0;
}

}  // namespace

PixelBuffer::PixelBuffer(size_t n) : PixelBuffer(n, nullptr) {}

PixelBuffer::PixelBuffer(size_t n, bool* reused) : size_(n) {
    // Keeps the added header room from wrapping the allocation size.
    if (n > SIZE_MAX - kBitmapPixelOffset) throw std::bad_alloc();
    const bool reuse = kept && kept_capacity >= n && n >= kKeepFrom;
    if (reused) *reused = reuse;
    if (reuse) {
        mem_ = kept;
        // The block keeps its full capacity: 2 MiB taken for a 1 MiB picture can later serve 2 MiB
        // again.
        capacity_ = kept_capacity;
        kept = nullptr;
        kept_capacity = 0;
        return;
    }
    mem_ = new uint8_t[kBitmapPixelOffset + n];
    capacity_ = n;
}

PixelBuffer PixelBuffer::for_reading(size_t n) {
    bool reused = false;
    PixelBuffer b(n, &reused);
    if (!reused) std::fill(b.begin(), b.end(), uint8_t{0});
    return b;
}

PixelBuffer::~PixelBuffer() {
    if (mem_ && reuse_scopes > 0 && capacity_ >= kKeepFrom) {
        // One block is kept at a time; the newest replaces the older.
        drop_kept();
        kept = mem_;
        kept_capacity = capacity_;
    } else {
        delete[] mem_;
    }
}

PixelBuffer::ReuseScope::ReuseScope() { ++reuse_scopes; }

PixelBuffer::ReuseScope::~ReuseScope() {
    if (--reuse_scopes == 0) drop_kept();
}

size_t PixelBuffer::kept_bytes() { return kept_capacity; }

}  // namespace toolkit
