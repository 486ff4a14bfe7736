#include "toolkit/bitmap_file.h"

#include "toolkit/failure.h"

namespace toolkit {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

size_t dib_stride(int32_t width) {
    if (width <= 0) return 0;
    return (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
}

std::vector<uint8_t> encode_bitmap_file(const Dib& dib) {
    std::vector<uint8_t> out = encode_bitmap_header(dib);
    out.reserve(out.size() + dib.bits.size());
    out.insert(out.end(), dib.bits.begin(), dib.bits.end());
    return out;
}

std::vector<uint8_t> encode_bitmap_header(const Dib& dib) {
    if (dib.width < 0 || dib.height < 0) throw Failure(kErrInvalidPicture);
    // 64 bits, so that a hostile size cannot wrap on the 32-bit build before the check.
    const uint64_t rows_size = static_cast<uint64_t>(dib_stride(dib.width)) * static_cast<uint64_t>(dib.height);
    if (rows_size != dib.bits.size()) throw Failure(kErrInvalidPicture);
    const uint64_t file_size = kBitmapPixelOffset + rows_size;
    if (file_size > UINT32_MAX) throw Failure(kErrOverflow);

    std::vector<uint8_t> out;
    out.reserve(kBitmapPixelOffset);
    // File header, packed: bfSize right behind the two letters.
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<uint32_t>(file_size));
    put16(out, 0);
    put16(out, 0);
    put32(out, kBitmapPixelOffset);
    // BITMAPINFOHEADER.
    put32(out, kBitmapInfoHeaderSize);
    put32(out, static_cast<uint32_t>(dib.width));
    put32(out, static_cast<uint32_t>(dib.height));  // positive: bottom-up
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);  // BI_RGB
    put32(out, static_cast<uint32_t>(rows_size));
    put32(out, static_cast<uint32_t>(kBitmapPelsPerMetre));
    put32(out, static_cast<uint32_t>(kBitmapPelsPerMetre));
    put32(out, 0);
    put32(out, 0);
    return out;
}

Dib dib_from_rgb_top_down(const uint8_t* rgb, int w, int h, int channels) {
    if (w < 0 || h < 0 || channels < 1 || channels > 4) throw Failure(kErrInvalidPicture);
    if (w > 0 && h > 0 && rgb == nullptr) throw Failure(kErrInvalidPicture);
    const size_t stride = dib_stride(w);
    if (h > 0 && stride > SIZE_MAX / static_cast<size_t>(h)) throw Failure(kErrOutOfMemory);

    Dib dib;
    dib.width = w;
    dib.height = h;
    dib.bits.assign(stride * static_cast<size_t>(h), 0);  // padding stays 0
    const size_t src_row = static_cast<size_t>(w) * static_cast<size_t>(channels);
    const bool grey = channels < 3;
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = rgb + static_cast<size_t>(y) * src_row;
        uint8_t* dst = dib.bits.data() + static_cast<size_t>(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x, src += channels, dst += 3) {
            const uint8_t r = src[0];
            const uint8_t g = grey ? src[0] : src[1];
            const uint8_t b = grey ? src[0] : src[2];
            dst[0] = b;
            dst[1] = g;
            dst[2] = r;
        }
    }
    return dib;
}

}  // namespace toolkit
