// The picture a control holds: an embedded JPEG, decoded when first needed, saved as a bitmap file.
#include <turbojpeg.h>

#include <cstring>

#include "toolkit/app.h"
#include "toolkit/failure.h"
#include "toolkit/form.h"

namespace toolkit {

namespace {

// Decodes straight into the rows of a bottom-up BGR DIB: no second copy of the picture.
std::unique_ptr<Dib> decode_jpeg(const uint8_t* data, unsigned long size) {
    struct Handle {
        tjhandle h = tjInitDecompress();
        ~Handle() {
            if (h) tjDestroy(h);
        }
    } tj;
    if (!tj.h) throw Failure(kErrOutOfMemory);
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(tj.h, data, size, &w, &h, &subsampling, &colourspace) != 0 || w <= 0 || h <= 0)
        throw Failure(kErrInvalidPicture);
    const size_t stride = dib_stride(w);
    if (stride > SIZE_MAX / static_cast<size_t>(h) || stride > INT32_MAX) throw Failure(kErrOutOfMemory);
    auto dib = std::make_unique<Dib>();
    dib->width = w;
    dib->height = h;
    dib->bits = PixelBuffer(stride * static_cast<size_t>(h));
    // A warning (damaged data the library got past) still leaves a whole picture in the rows.
    if (tjDecompress2(tj.h, data, size, dib->bits.data(), w, static_cast<int>(stride), h, TJPF_BGR,
                      TJFLAG_BOTTOMUP) != 0 &&
        tjGetErrorCode(tj.h) != TJERR_WARNING)
        throw Failure(kErrInvalidPicture);
    const size_t row = static_cast<size_t>(w) * 3;
    if (row != stride)
        for (int y = 0; y < h; ++y) std::memset(dib->bits.data() + static_cast<size_t>(y) * stride + row, 0, stride - row);
    return dib;
}

std::unique_ptr<Dib> decode_resource(int id) {
    HRSRC res = FindResourceW(App::Instance(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!res) return nullptr;
    HGLOBAL mem = LoadResource(App::Instance(), res);
    const void* data = mem ? LockResource(mem) : nullptr;
    DWORD size = SizeofResource(App::Instance(), res);
    if (!data || !size) return nullptr;
    return decode_jpeg(static_cast<const uint8_t*>(data), size);
}

}  // namespace

const Dib* PictureBox::Picture() {
    if (!decoded_ && picture_resource) decoded_ = decode_resource(picture_resource);
    return decoded_.get();
}

void PictureBox::SavePicture(const std::string& path) {
    if (!Picture()) throw Failure(kErrInvalidPicture);
    // A hidden control draws nothing, so it gives its picture back once saved (it is decoded again if
    // ever shown or saved again): the viewer's 2048 photograph would otherwise hold 12 MiB for the whole
    // run. Given back inside the texture load, that memory takes the pixels read back from the file.
    struct Release {
        PictureBox& box;
        ~Release() {
            if (!box.Visible()) box.decoded_.reset();
        }
    } release{*this};
    // The header goes into the room in front of the rows, which are already in file order (bottom-up,
    // padded): the whole file in one write.
    put_bitmap_header(*decoded_);
    const uint8_t* file = decoded_->bits.header_room();
    const size_t file_size = kBitmapPixelOffset + decoded_->bits.size();  // within 4 GiB: checked by the header
    HANDLE f = CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) throw Failure(kErrPathFileAccess);
    DWORD written = 0;
    const bool ok = WriteFile(f, file, static_cast<DWORD>(file_size), &written, nullptr) && written == file_size;
    CloseHandle(f);
    if (!ok) throw Failure(kErrPathFileAccess);
}

}  // namespace toolkit
