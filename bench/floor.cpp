// The floor under the saver's start: a program that does the viewer's start-up work the fastest way, in the
// viewer's order, and then shows the photograph full screen. OpenGL set-up on the hidden window, the 2048
// photograph decoded by TurboJPEG straight from the resource into a buffer with room for the file header,
// the temporary bitmap written, read back into the same buffer and removed with one call each, the upload, then the window shown
// and drawn. bench_startup starts it as it starts the saver; it runs until it is ended.
#include <windows.h>

#include <GL/gl.h>
#include <turbojpeg.h>

#include <memory>

#include "assets/resource_ids.h"

#ifndef GL_BGR_EXT
#define GL_BGR_EXT 0x80E0
#endif

namespace {

void draw() {
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
}

LRESULT CALLBACK proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        draw();
        SwapBuffers(dc);
        EndPaint(w, &ps);
        return 0;
    }
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(w, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSW wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = L"MorvalenBenchFloor";
    RegisterClassW(&wc);
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    HWND wnd = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"floor", WS_POPUP, 0, 0, sw, sh, nullptr, nullptr,
                               instance, nullptr);
    HDC dc = GetDC(wnd);
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DOUBLEBUFFER | PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 16;
    SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
    wglMakeCurrent(dc, wglCreateContext(dc));
    glEnable(GL_TEXTURE_2D);

    HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_PANORAMA_2048), MAKEINTRESOURCEW(10));
    const auto* jpeg = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, res)));
    const DWORD jpeg_size = SizeofResource(nullptr, res);
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, sub = 0, cs = 0;
    tjDecompressHeader3(tj, jpeg, jpeg_size, &w, &h, &sub, &cs);
    const DWORD rows = static_cast<DWORD>(w) * 3 * h;  // 2048 wide: no padding
    std::unique_ptr<uint8_t[]> file_image(new uint8_t[54 + rows]);
    tjDecompress2(tj, jpeg, jpeg_size, file_image.get() + 54, w, 0, h, TJPF_BGR, TJFLAG_BOTTOMUP);
    tjDestroy(tj);

    CreateDirectoryW(L"C:\\tarvesk-floor", nullptr);
    HANDLE f = CreateFileW(L"C:\\tarvesk-floor\\zendikor.com", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD done = 0;
    WriteFile(f, file_image.get(), 54 + rows, &done, nullptr);
    CloseHandle(f);
    // Back into the same memory, whose pages are in place already.
    f = CreateFileW(L"C:\\tarvesk-floor\\zendikor.com", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ReadFile(f, file_image.get(), 54 + rows, &done, nullptr);
    CloseHandle(f);

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, w, h, 0, GL_BGR_EXT, GL_UNSIGNED_BYTE, file_image.get() + 54);
    DeleteFileW(L"C:\\tarvesk-floor\\zendikor.com");
    RemoveDirectoryW(L"C:\\tarvesk-floor");
    file_image.reset();

    glViewport(0, 0, sw, sh);
    ShowWindow(wnd, SW_SHOW);
    UpdateWindow(wnd);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}
