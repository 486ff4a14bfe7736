/* A stand-in opengl32.dll on which no pixel format can be had: the platform's pixel-format calls
 * (gdi32 hands ChoosePixelFormat and its kin to the loaded opengl32) find nothing, and contexts cannot
 * be made. Every call is noted, one name a line, in the file that MORVALEN_GL_DOUBLE_OUT names. The
 * drawing calls are generated stubs (gl_double_stubs.c): none of them may run on this road, so each
 * notes "unexpected <name>" and ends the process. */
/* The platform headers declare the wgl functions as imported; here they are defined. */
#define _GDI32_
#include <windows.h>

#include "gl_double.h"

void gl_double_note(const char* line) {
    char path[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("MORVALEN_GL_DOUBLE_OUT", path, sizeof path);
    if (n == 0 || n >= sizeof path) return;
    HANDLE f = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE) return;
    DWORD written;
    WriteFile(f, line, lstrlenA(line), &written, NULL);
    WriteFile(f, "\n", 1, &written, NULL);
    CloseHandle(f);
}

void gl_double_unexpected(const char* name) {
    char line[128] = "unexpected ";
    lstrcpynA(line + 11, name, (int)sizeof line - 11);
    gl_double_note(line);
    ExitProcess(70);
}

#define EXPORT __declspec(dllexport)

EXPORT int WINAPI wglChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* pfd) {
    (void)dc;
    (void)pfd;
    gl_double_note("wglChoosePixelFormat");
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return 0;
}

EXPORT int WINAPI wglDescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* pfd) {
    (void)dc;
    (void)format;
    (void)size;
    (void)pfd;
    gl_double_note("wglDescribePixelFormat");
    return 0; /* no formats at all */
}

EXPORT int WINAPI wglGetPixelFormat(HDC dc) {
    (void)dc;
    gl_double_note("wglGetPixelFormat");
    return 0;
}

EXPORT BOOL WINAPI wglSetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* pfd) {
    (void)dc;
    (void)format;
    (void)pfd;
    gl_double_note("wglSetPixelFormat");
    return FALSE;
}

EXPORT BOOL WINAPI wglSwapBuffers(HDC dc) {
    (void)dc;
    gl_double_note("wglSwapBuffers");
    return FALSE;
}

EXPORT HGLRC WINAPI wglCreateContext(HDC dc) {
    (void)dc;
    gl_double_note("wglCreateContext");
    return NULL;
}

EXPORT BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC rc) {
    (void)dc;
    (void)rc;
    gl_double_note("wglMakeCurrent");
    return FALSE;
}

EXPORT BOOL WINAPI wglDeleteContext(HGLRC rc) {
    (void)rc;
    gl_double_note("wglDeleteContext");
    return FALSE;
}

EXPORT HGLRC WINAPI wglGetCurrentContext(void) {
    gl_double_note("wglGetCurrentContext");
    return NULL;
}

EXPORT HDC WINAPI wglGetCurrentDC(void) {
    gl_double_note("wglGetCurrentDC");
    return NULL;
}

EXPORT PROC WINAPI wglGetProcAddress(LPCSTR name) {
    (void)name;
    gl_double_note("wglGetProcAddress");
    return NULL;
}
