// The floor under the texture load: the 2048 photograph decoded straight from the program's resource
// with stb_image and uploaded with glTexImage2D, in a bare Win32 + OpenGL program. Prints figures.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include "toolkit/stb_image_quiet.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "assets/resource_ids.h"
#include "bench_util.h"

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    WNDCLASSW wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MorvalenBenchFloor";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowW(wc.lpszClassName, L"floor", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, wc.hInstance, nullptr);
    HDC dc = GetDC(wnd);
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DOUBLEBUFFER | PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 24;
    SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
    wglMakeCurrent(dc, wglCreateContext(dc));

    HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_PANORAMA_2048), MAKEINTRESOURCEW(10));
    const void* data = LockResource(LoadResource(nullptr, res));
    const DWORD size = SizeofResource(nullptr, res);

    std::vector<double> decode, upload;
    for (int r = 0; r < rounds; ++r) {
        double t = bench::now_ms();
        int w = 0, h = 0, n = 0;
        stbi_uc* rgb = stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h, &n, 3);
        double u = bench::now_ms();
        decode.push_back(u - t);
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        t = bench::now_ms();
        glTexImage2D(GL_TEXTURE_2D, 0, 3, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        glFinish();
        upload.push_back(bench::now_ms() - t);
        glDeleteTextures(1, &name);
        stbi_image_free(rgb);
    }
    bench::report("floor: decode 2048 JPEG (stb_image)", decode);
    bench::report("floor: upload (glTexImage2D+glFinish)", upload);
    return 0;
}
