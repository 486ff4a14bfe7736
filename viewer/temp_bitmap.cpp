#include "viewer/temp_bitmap.h"

namespace viewer {

namespace {

// Reads n little-endian bytes; bytes past the end read as 0.
uint32_t read_le(toolkit::ByteReader& in, size_t n) {
    uint8_t b[4] = {0, 0, 0, 0};
    in.read(b, n);
    uint32_t v = 0;
    for (size_t k = n; k-- > 0;) v = (v << 8) | b[k];
    return v;
}

uint16_t read16(toolkit::ByteReader& in) { return static_cast<uint16_t>(read_le(in, 2)); }
uint32_t read32(toolkit::ByteReader& in) { return read_le(in, 4); }
int32_t read_s32(toolkit::ByteReader& in) { return static_cast<int32_t>(read32(in)); }

int16_t bytes_per_pixel_of(uint16_t bit_count) {
    int q = bit_count / 8;
    const int rest = bit_count % 8;
    if (rest > 4 || (rest == 4 && q % 2 == 1)) ++q;
    return static_cast<int16_t>(q);
}

}  // namespace

TempBitmap read_temp_bitmap(toolkit::ByteReader& in) {
    TempBitmap bmp;
    bmp.bfType = read16(in);
    bmp.bfSize = read32(in);
    bmp.bfReserved1 = read16(in);
    bmp.bfReserved2 = read16(in);
    bmp.bfOffBits = read32(in);

    bmp.biSize = read32(in);
    bmp.biWidth = read_s32(in);
    bmp.biHeight = read_s32(in);
    bmp.biPlanes = read16(in);
    bmp.biBitCount = read16(in);
    bmp.biCompression = read32(in);
    bmp.biSizeImage = read32(in);
    bmp.biXPelsPerMeter = read_s32(in);
    bmp.biYPelsPerMeter = read_s32(in);
    bmp.biClrUsed = read32(in);
    bmp.biClrImportant = read32(in);

    // The colour table is used for nothing, so it is only stepped over: a count claimed by a hostile
    // file (up to 16 GiB of entries) costs no memory, and the reading stops at the file's end.
    if (bmp.biBitCount < 24) in.skip(static_cast<uint64_t>(bmp.biClrUsed) * 4);

    bmp.bytes_per_pixel = bytes_per_pixel_of(bmp.biBitCount);
    // width * height is at most 2^62 in magnitude; only when it is within 2^31 can the product with
    // the bytes per pixel (at most 8192) fit 32 bits, and then it cannot overflow 64.
    const int64_t area = static_cast<int64_t>(bmp.biWidth) * bmp.biHeight;
    const int64_t kLimit = int64_t{1} << 31;
    const int64_t product = area >= -kLimit && area <= kLimit ? area * bmp.bytes_per_pixel : kLimit;
    const bool count_fits = product >= INT32_MIN && product <= INT32_MAX;
    if (count_fits) bmp.pixel_count = static_cast<int32_t>(product);

    const bool rows_unpadded = bmp.biWidth % 4 == 0;  // width * 3 a multiple of 4
    bmp.uploadable = bmp.biBitCount == 24 && bmp.biWidth > 0 && bmp.biHeight > 0 && rows_unpadded &&
                     count_fits && static_cast<uint64_t>(product) <= in.remaining();
    if (bmp.uploadable) {
        // One read into a buffer of the final size; only what a short read leaves is cleared.
        bmp.pixels = toolkit::PixelBuffer::for_reading(static_cast<size_t>(bmp.pixel_count));
        const size_t got = in.read(bmp.pixels.data(), bmp.pixels.size());
        std::fill(bmp.pixels.begin() + got, bmp.pixels.end(), uint8_t{0});
    }
    return bmp;
}

TextureChoice choose_texture(int32_t max_texture_size) {
    const bool small = max_texture_size == 1024;
    return TextureChoice{small, small};
}

}  // namespace viewer
