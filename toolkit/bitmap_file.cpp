#include "toolkit/bitmap_file.h"

#include "toolkit/failure.h"

namespace toolkit {

namespace {

uint8_t* put16(uint8_t* out, uint32_t v) {
    out[0] = static_cast<uint8_t>(v & 0xFF);
    out[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    return out + 2;
}

uint8_t* put32(uint8_t* out, uint32_t v) { return put16(put16(out, v & 0xFFFF), v >> 16); }

// The 54 header bytes of dib's file into out.
void write_header(const Dib& dib, uint8_t* out) {
    if (dib.width < 0 || dib.height < 0) throw Failure(kErrInvalidPicture);
    // 64 bits, so that a hostile size cannot wrap on the 32-bit build before the check.
    const uint64_t rows_size = static_cast<uint64_t>(dib_stride(dib.width)) * static_cast<uint64_t>(dib.height);
    if (rows_size != dib.bits.size()) throw Failure(kErrInvalidPicture);
    const uint64_t file_size = kBitmapPixelOffset + rows_size;
    if (file_size > UINT32_MAX) throw Failure(kErrOverflow);

    // File header, packed: bfSize right behind the two letters.
    *out++ = 'B';
    *out++ = 'M';
    out = put32(out, static_cast<uint32_t>(file_size));
    out = put16(out, 0);
    out = put16(out, 0);
    out = put32(out, kBitmapPixelOffset);
    // BITMAPINFOHEADER.
    out = put32(out, kBitmapInfoHeaderSize);
    out = put32(out, static_cast<uint32_t>(dib.width));
    out = put32(out, static_cast<uint32_t>(dib.height));  // positive: bottom-up
    out = put16(out, 1);
    out = put16(out, 24);
    out = put32(out, 0);  // BI_RGB
    out = put32(out, static_cast<uint32_t>(rows_size));
    out = put32(out, static_cast<uint32_t>(kBitmapPelsPerMetre));
    out = put32(out, static_cast<uint32_t>(kBitmapPelsPerMetre));
    out = put32(out, 0);
    put32(out, 0);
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
    std::vector<uint8_t> out(kBitmapPixelOffset);
    write_header(dib, out.data());
    return out;
}

void put_bitmap_header(Dib& dib) {
    if (!dib.bits.header_room()) dib.bits = PixelBuffer(0);  // an empty picture has its room too
    write_header(dib, dib.bits.header_room());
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
