// Reading back the temporary bitmap file that the texture load writes and uploads, and the choice of photograph.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/byte_reader.h"
#include "toolkit/pixel_buffer.h"

namespace viewer {

// What LoadGLTextures reads from the temporary file. All fields stay 0 where the file has no bytes.
struct TempBitmap {
    // File header (14 bytes).
    uint16_t bfType = 0;
    uint32_t bfSize = 0;
    uint16_t bfReserved1 = 0;
    uint16_t bfReserved2 = 0;
    uint32_t bfOffBits = 0;
    // BITMAPINFOHEADER (40 bytes).
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;

    int16_t bytes_per_pixel = 0;  // biBitCount / 8, to the nearest, a half to even
    int32_t pixel_count = 0;      // biWidth * biHeight * bytes_per_pixel; 0 when that leaves 32 bits
    // Exactly pixel_count bytes, bottom row first, when uploadable; empty otherwise.
    toolkit::PixelBuffer pixels;
    // True only for a 24-bit picture of positive size whose rows need no padding (the upload keeps
    // an unpack alignment of 4) and whose pixel bytes all lie in the file.
    bool uploadable = false;
};

// Steps 7 to 11 of the texture load: 14 + 40 header bytes field after field, the colour table below
// 24 bits (passed over, never held: nothing uses it), then the pixels from where the reading stands. The file is writable by other accounts,
// so nothing in it can make this read past a buffer or allocate more than the file holds.
TempBitmap read_temp_bitmap(toolkit::ByteReader& in);

struct TextureChoice {
    bool small_photo;  // the 1024 photograph, else the 2048 one
    bool low_notice;   // the low-quality notice, else the medium-quality one
};

// Only exactly 1024 picks the small photograph; anything else, 0 and 512 included, picks the large one.
TextureChoice choose_texture(int32_t max_texture_size);

}  // namespace viewer
