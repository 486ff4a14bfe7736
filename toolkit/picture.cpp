// The picture a control holds: an embedded JPEG, decoded when first needed, saved as a bitmap file.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_ASSERT(x) ((void)0)
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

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
    const Dib* pic = Picture();
    if (!pic) throw Failure(kErrInvalidPicture);
    std::vector<uint8_t> bytes = encode_bitmap_file(*pic);
    HANDLE f = CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) throw Failure(kErrPathFileAccess);
    DWORD written = 0;
    BOOL ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
    if (!ok || written != bytes.size()) throw Failure(kErrPathFileAccess);
}

}  // namespace toolkit
