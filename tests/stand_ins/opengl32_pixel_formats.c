/* A stand-in opengl32.dll: the platform's pixel-format calls (gdi32 hands ChoosePixelFormat and its kin to the
 * loaded opengl32) and the few GL calls whose answers steer the program. Every other export is a generated stub
 * that notes its arguments and returns its chosen value (cmake/stand_in.cmake).
 *
 * STAND_IN_FORMATS: how many pixel formats the platform offers: 0 (none at all) or 1 (the one asked for).
 * STAND_IN_CHOSEN_FORMAT: the index that the choice answers; the number of formats unless given (40000: an index
 * beyond what 16 bits hold).
 * STAND_IN_MAX_TEXTURE_SIZE: what glGetIntegerv gives for GL_MAX_TEXTURE_SIZE; 0 leaves the value untouched, as
 * OpenGL does without a current context. */
#include "stand_in.h"

#include <stdio.h>

#ifndef STAND_IN_FORMATS
#define STAND_IN_FORMATS 0
#endif
#ifndef STAND_IN_CHOSEN_FORMAT
#define STAND_IN_CHOSEN_FORMAT STAND_IN_FORMATS
#endif
#ifndef STAND_IN_MAX_TEXTURE_SIZE
#define STAND_IN_MAX_TEXTURE_SIZE 0
#endif

#define GL_MAX_TEXTURE_SIZE 0x0D33

/* Every field of the request, as the caller handed it over. */
STAND_IN_EXPORT int WINAPI wglChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* p) {
    (void)dc;
    char line[512];
    snprintf(line, sizeof line,
             "wglChoosePixelFormat nSize=%u nVersion=%u dwFlags=%lx iPixelType=%u cColorBits=%u cRedBits=%u "
             "cRedShift=%u cGreenBits=%u cGreenShift=%u cBlueBits=%u cBlueShift=%u cAlphaBits=%u cAlphaShift=%u "
             "cAccumBits=%u cAccumRedBits=%u cAccumGreenBits=%u cAccumBlueBits=%u cAccumAlphaBits=%u cDepthBits=%u "
             "cStencilBits=%u cAuxBuffers=%u iLayerType=%u bReserved=%u dwLayerMask=%lx dwVisibleMask=%lx "
             "dwDamageMask=%lx",
             p->nSize, p->nVersion, (unsigned long)p->dwFlags, p->iPixelType, p->cColorBits, p->cRedBits,
             p->cRedShift, p->cGreenBits, p->cGreenShift, p->cBlueBits, p->cBlueShift, p->cAlphaBits, p->cAlphaShift,
             p->cAccumBits, p->cAccumRedBits, p->cAccumGreenBits, p->cAccumBlueBits, p->cAccumAlphaBits,
             p->cDepthBits, p->cStencilBits, p->cAuxBuffers, p->iLayerType, p->bReserved,
             (unsigned long)p->dwLayerMask, (unsigned long)p->dwVisibleMask, (unsigned long)p->dwDamageMask);
    stand_in_note(line);
    if (STAND_IN_CHOSEN_FORMAT == 0) SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return STAND_IN_CHOSEN_FORMAT;
}

/* The one format on offer: double-buffered RGBA, 24 colour and 24 depth bits, drawn to a window. */
STAND_IN_EXPORT int WINAPI wglDescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* pfd) {
    (void)dc;
    char line[96];
    snprintf(line, sizeof line, "wglDescribePixelFormat %d %u", format, size);
    stand_in_note(line);
    if (STAND_IN_FORMATS == 0) return 0;
    if (format == 1 && pfd && size >= sizeof *pfd) {
        ZeroMemory(pfd, sizeof *pfd);
        pfd->nSize = sizeof *pfd;
        pfd->nVersion = 1;
        pfd->dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd->iPixelType = PFD_TYPE_RGBA;
        pfd->cColorBits = 24;
        pfd->cDepthBits = 24;
        pfd->iLayerType = PFD_MAIN_PLANE;
    }
    return STAND_IN_FORMATS;
}

STAND_IN_EXPORT void WINAPI glGetIntegerv(unsigned pname, int* params) {
    char line[64];
    snprintf(line, sizeof line, "glGetIntegerv %x", pname);
    stand_in_note(line);
    if (pname == GL_MAX_TEXTURE_SIZE && STAND_IN_MAX_TEXTURE_SIZE != 0 && params) *params = STAND_IN_MAX_TEXTURE_SIZE;
}

/* The upload's arguments and, for a BGR byte image, an FNV-1a hash of its width x height x 3 bytes. */
STAND_IN_EXPORT void WINAPI glTexImage2D(unsigned target, int level, int internal_format, int width, int height,
                                         int border, unsigned format, unsigned type, const void* pixels) {
    unsigned hash = 2166136261u;
    if (pixels && format == 0x80E0 && type == 0x1401 && width > 0 && height > 0) {
        const unsigned char* p = (const unsigned char*)pixels;
        const size_t n = (size_t)width * (size_t)height * 3;
        for (size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * 16777619u;
    }
    char line[160];
    snprintf(line, sizeof line, "glTexImage2D %x %d %d %d %d %d %x %x hash=%08x", target, level, internal_format,
             width, height, border, format, type, hash);
    stand_in_note(line);
}
