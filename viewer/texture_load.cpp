#include <GL/gl.h>

#include <memory>

#include "toolkit/failure.h"
#include "toolkit/files.h"
#include "viewer/form1.h"
#include "viewer/temp_bitmap.h"

#ifndef GL_BGR_EXT
#define GL_BGR_EXT 0x80E0
#endif

namespace viewer {

namespace {
const char kTempFolder[] = "C:\\tarvesk";
const char kTempFile[] = "C:\\tarvesk\\zendikor.com";
}  // namespace

void Form1::LoadGLTextures() {
    using toolkit::resume_next;
    // The decoded photograph's memory, given back once it is in the file, takes the pixels read back.
    const toolkit::PixelBuffer::ReuseScope reuse;
    GLint max_size = 0;
    resume_next([&] { glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size); });
    resume_next([&] { toolkit::Kill(kTempFile); });
    resume_next([&] { toolkit::RmDir(kTempFolder); });
    resume_next([&] { toolkit::MkDir(kTempFolder); });

    const TextureChoice choice = choose_texture(max_size);
    toolkit::PictureBox& photo = choice.small_photo ? Foto_Kucuk : Foto_Buyuk;
    toolkit::PictureBox& notice = choice.low_notice ? Foto_Dusuk_Mesaj : Foto_Orta_Mesaj;
    resume_next([&] { photo.SavePicture(kTempFile); });
    resume_next([&] { notice.SetVisible(true); });

    std::unique_ptr<toolkit::BinaryFile> file;
    resume_next([&] { file = std::make_unique<toolkit::BinaryFile>(kTempFile); });
    TempBitmap bitmap;
    if (file) resume_next([&] { bitmap = read_temp_bitmap(*file); });
    resume_next([&] {
        if (file) file->Close();
    });

    resume_next([&] {
        vs.TextureNames.assign(2, 0);
        glGenTextures(1, &vs.TextureNames[0]);
    });
    resume_next([&] { glBindTexture(GL_TEXTURE_2D, vs.TextureNames.empty() ? 0 : vs.TextureNames[0]); });
    resume_next([&] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR); });
    resume_next([&] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR); });
    // A file that does not hold a whole 24-bit picture is never handed to OpenGL.
    if (bitmap.uploadable)
        resume_next([&] {
            glTexImage2D(GL_TEXTURE_2D, 0, 3, bitmap.biWidth, bitmap.biHeight, 0, GL_BGR_EXT, GL_UNSIGNED_BYTE,
                         bitmap.pixels.data());
        });
    resume_next([&] { toolkit::Kill(kTempFile); });
    resume_next([&] { toolkit::RmDir(kTempFolder); });
    bitmap = TempBitmap();  // the pixel buffer goes as soon as the upload is done
}

}  // namespace viewer
