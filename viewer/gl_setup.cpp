/*
 * Readies the render surface for OpenGL. opengl_ayarlar1 resets the view, then goes through a
 * fixed order: pixel format, context, making it current, GL state, textures. A failure thrown on
 * the way, including the one ShowFatalError raises after its box, lands in its handlers, which
 * show a message and end the program. SetupPalette is a separate step that acts only on formats
 * needing a palette.
 */
#include "viewer/gl_setup.h"

#include <GL/gl.h>

#include <vector>

#include "toolkit/app.h"
#include "toolkit/convert.h"
#include "toolkit/failure.h"
#include "viewer/form1.h"
#include "viewer/palette.h"

namespace GLinicializace {

PIXELFORMATDESCRIPTOR pixel_format_request() {
    PIXELFORMATDESCRIPTOR pfd = {};
    // The structure's size in bytes, which the platform checks; SetupPalette passes the same 40 to
    // DescribePixelFormat.
    pfd.nSize = 40;
    pfd.nVersion = 2;
    pfd.dwFlags = PFD_DOUBLEBUFFER | PFD_SUPPORT_OPENGL;  // 0x21; not PFD_DRAW_TO_WINDOW
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 24;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

void SetupPixelFormat(HDC hdc) {
    PIXELFORMATDESCRIPTOR pfd = pixel_format_request();
    int16_t index = toolkit::to_int16(ChoosePixelFormat(hdc, &pfd));  // an index above 32767 overflows
    // Format indices start at 1 and 0 means failure. ShowFatalError throws, so SetPixelFormat is
    // never reached with 0.
    if (index == 0) ShowFatalError("Could not retrieve pixel format!");
    SetPixelFormat(hdc, index, &pfd);
}

void ShowFatalError(const std::string& text) {
    toolkit::MsgBox("Fatal Error: " + text, 16, "Fatal Error In " + toolkit::App::Title());
    throw toolkit::Failure(toolkit::kErrObjectNotSet);
}

void SetupPalette(HDC hdc) {
    int index = GetPixelFormat(hdc);
    PIXELFORMATDESCRIPTOR pfd = {};
    DescribePixelFormat(hdc, index, 40, &pfd);
    if (!viewer::needs_palette(pfd.dwFlags)) return;
    viewer::GreyPalette grey = viewer::make_grey_palette(pfd.cColorBits);
    // LOGPALETTE already contains one entry, hence the minus one: n slots take 8 + (n - 1) * 4
    // bytes. The byte vector frees the record on return; CreatePalette has copied the entries by
    // then.
    std::vector<uint8_t> record(sizeof(LOGPALETTE) + (viewer::kPaletteSlots - 1) * sizeof(PALETTEENTRY));
    auto* pal = reinterpret_cast<LOGPALETTE*>(record.data());
    pal->palVersion = grey.palVersion;
    pal->palNumEntries = static_cast<WORD>(grey.palNumEntries);
    for (int i = 0; i < viewer::kPaletteSlots; ++i) {
        pal->palPalEntry[i].peRed = grey.entries[i].red;
        pal->palPalEntry[i].peGreen = grey.entries[i].green;
        pal->palPalEntry[i].peBlue = grey.entries[i].blue;
        pal->palPalEntry[i].peFlags = grey.entries[i].flags;
    }
    HPALETTE palette = CreatePalette(pal);
    if (palette) {
        // The palette must be selected into the device context before RealizePalette can map its
        // entries.
        SelectPalette(hdc, palette, FALSE);
        RealizePalette(hdc);
    }
}

}  // namespace GLinicializace

namespace viewer {

void Form1::opengl_ayarlar1() {
    try {
        // A scale of 0 counts as not yet set and becomes 0.6; any other value is kept, while the
        // rotations always restart at 0.
        if (vs.ViewScale == 0) vs.ViewScale = 0.6f;
        vs.RotX = 0;
        vs.RotY = 0;
        vs.RotZ = 0;
        // A device context needs its pixel format before wglCreateContext, and the gl calls below
        // need the context to be current.
        GLinicializace::SetupPixelFormat(Picture1.hDC());
        HGLRC context = wglCreateContext(Picture1.hDC());
        wglMakeCurrent(Picture1.hDC(), context);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glShadeModel(GL_FLAT);
        glEnable(GL_DEPTH_TEST);
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        LoadGLTextures();
    } catch (const toolkit::Failure&) {
        // After a failed pixel format this is the second box, following ShowFatalError's. End then
        // keeps Form_Load from going on to hook the wheel and hide the cursor.
        toolkit::MsgBox("Hata Oluştu - 000 000 00 00 Telefona bildire bildirebilirsiniz?");
        toolkit::End();
    } catch (const std::bad_alloc&) {
        toolkit::MsgBox("Hata Oluştu - 000 000 00 00 Telefona bildire bildirebilirsiniz?");
        toolkit::End();
    } catch (const std::length_error&) {  // an allocation beyond what a container can hold
        toolkit::MsgBox("Hata Oluştu - 000 000 00 00 Telefona bildire bildirebilirsiniz?");
        toolkit::End();
    }
}

}  // namespace viewer
