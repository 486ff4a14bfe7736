// The picture saver's file format: a 24-bit uncompressed Windows bitmap, and the in-memory DIB it is made from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/pixel_buffer.h"

namespace toolkit {

constexpr int32_t kBitmapPelsPerMetre = 3780;  // 96 dots per inch

// A 24-bit picture laid out as a Windows DIB holds it: rows bottom-up, pixels blue-green-red,
// every row padded to a multiple of 4 bytes. bits.size() == dib_stride(width) * height.
struct Dib {
    int32_t width = 0;
    int32_t height = 0;
    PixelBuffer bits;  // with room for the file header in front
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
