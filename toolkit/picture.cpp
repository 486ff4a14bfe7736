// The picture a control holds: an embedded JPEG, decoded when first needed, saved as a bitmap file.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_ASSERT(x) ((void)0)
#include "toolkit/stb_image_quiet.h"

#include "toolkit/app.h"
#include "toolkit/failure.h"
#include "toolkit/form.h"

namespace toolkit {

namespace {

std::unique_ptr<Dib> decode_resource(int id) {
    HRSRC res = FindResourceW(App::Instance(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!res) return nullptr;
    HGLOBAL mem = LoadResource(App::Instance(), res);
    const void* data = mem ? LockResource(mem) : nullptr;
    DWORD size = SizeofResource(App::Instance(), res);
    if (!data || !size) return nullptr;
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgb = stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h, &channels, 3);
    if (!rgb) throw Failure(kErrInvalidPicture);
    std::unique_ptr<Dib> dib;
    try {
        dib = std::make_unique<Dib>(dib_from_rgb_top_down(rgb, w, h, 3));
    } catch (...) {
        stbi_image_free(rgb);
        throw;
    }
    stbi_image_free(rgb);
    return dib;
}

}  // namespace

const Dib* PictureBox::Picture() {
    if (!decoded_ && picture_resource) decoded_ = decode_resource(picture_resource);
    return decoded_.get();
}

void PictureBox::SavePicture(const std::string& path) {
    const bool decoded_for_this = !decoded_;
    const Dib* pic = Picture();
    if (!pic) throw Failure(kErrInvalidPicture);
    // A hidden control that decoded its picture only for this gives it back afterwards (it is decoded
    // again if ever shown): the viewer's 2048 photograph would otherwise hold 12 MiB for the whole run.
    struct Release {
        PictureBox& box;
        bool release;
        ~Release() {
            if (release && !box.Visible()) box.decoded_.reset();
        }
    } release{*this, decoded_for_this};
    // Header, then the rows as they stand: no second copy of the picture in memory.
    const std::vector<uint8_t> header = encode_bitmap_header(*pic);
    HANDLE f = CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) throw Failure(kErrPathFileAccess);
    auto write_all = [f](const uint8_t* p, size_t n) {
        DWORD written = 0;
        return WriteFile(f, p, static_cast<DWORD>(n), &written, nullptr) && written == n;
    };
    const bool ok = write_all(header.data(), header.size()) && write_all(pic->bits.data(), pic->bits.size());
    CloseHandle(f);
    if (!ok) throw Failure(kErrPathFileAccess);
}

}  // namespace toolkit
