// The floor programs' decode: the 2048 photograph by TurboJPEG straight into a buffer with room for the
// bitmap file's 54 header bytes in front, the rows bottom-up as the file holds them.
#pragma once

#include <windows.h>

#include <turbojpeg.h>

#include <cstdint>
#include <memory>

namespace bench {

struct FileImage {
    int w = 0, h = 0;
    DWORD size = 0;  // the header's room and the rows (2048 wide: no padding)
    std::unique_ptr<uint8_t[]> bytes;
    uint8_t* pixels() { return bytes.get() + 54; }
};

// No checks: the one picture it is for is known.
inline FileImage decode_file_image(const unsigned char* jpeg, unsigned long jpeg_size) {
    FileImage image;
    tjhandle tj = tjInitDecompress();
    int sub = 0, cs = 0;
    tjDecompressHeader3(tj, jpeg, jpeg_size, &image.w, &image.h, &sub, &cs);
    image.size = 54 + static_cast<DWORD>(image.w) * 3 * image.h;
    image.bytes.reset(new uint8_t[image.size]);
    tjDecompress2(tj, jpeg, jpeg_size, image.pixels(), image.w, 0, image.h, TJPF_BGR, TJFLAG_BOTTOMUP);
    tjDestroy(tj);
    return image;
}

}  // namespace bench
