// Starts "morvalen.exe /s" a few times and prints how long until its window shows and until the screen
// shows the photograph, and the saver's peak working set. Asserts nothing.
#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

std::wstring own_folder() {
    wchar_t buf[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    std::wstring p(buf, n);
    return p.substr(0, p.find_last_of(L"\\/"));
}

// Lit and varied over most of the screen: the panorama, not the black root or a cleared surface.
bool screen_shows_a_picture() {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* px = static_cast<const uint32_t*>(bits);
    int lit = 0, total = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < h; y += 8)
        for (int x = 0; x < w; x += 8) {
            if (y >= 336 && y < 432) continue;  // the notice band
            const uint32_t c = px[static_cast<size_t>(y) * w + x];
            ++total;
            if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 60) ++lit;
            colours.insert(c & 0xF0F0F0);
        }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return lit > total * 9 / 10 && colours.size() > 100;
}

struct Find {
    DWORD pid;
    bool found;
};

BOOL CALLBACK find_visible(HWND h, LPARAM lp) {
    auto* f = reinterpret_cast<Find*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid == f->pid && IsWindowVisible(h)) f->found = true;
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    std::vector<double> to_window, to_picture, peak_ws, peak_private, committed;
    for (int i = 0; i < runs; ++i) {
        std::wstring cmd = L"\"" + own_folder() + L"\\morvalen.exe\" /s";
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        const double t0 = bench::now_ms();
        if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, own_folder().c_str(), &si, &pi)) {
            std::printf("could not start morvalen.exe\n");
            return 1;
        }
        double window_at = -1, picture_at = -1;
        while (bench::now_ms() - t0 < 20000 && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
            if (window_at < 0) {
                Find f{pi.dwProcessId, false};
                EnumWindows(find_visible, reinterpret_cast<LPARAM>(&f));
                if (f.found) window_at = bench::now_ms() - t0;
            }
            if (window_at >= 0 && screen_shows_a_picture()) {
                picture_at = bench::now_ms() - t0;
                break;
            }
            Sleep(2);
        }
        Sleep(1000);  // past the load and the first frames
        PROCESS_MEMORY_COUNTERS pmc = {};
        pmc.cb = sizeof pmc;
        if (GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof pmc)) {
            peak_ws.push_back(pmc.PeakWorkingSetSize / 1048576.0);
            peak_private.push_back(pmc.PeakPagefileUsage / 1048576.0);
        }
        committed.push_back(bench::committed_private_mib(pi.hProcess));
        {
        }
        TerminateProcess(pi.hProcess, 0);
        WaitForSingleObject(pi.hProcess, 5000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        if (window_at >= 0) to_window.push_back(window_at);
        if (picture_at >= 0) to_picture.push_back(picture_at);
        Sleep(300);
    }
    bench::report("start to viewer window visible", to_window);
    bench::report("start to first frame showing the photograph", to_picture);
    bench::report("saver peak working set", peak_ws, "MiB");
    bench::report("saver peak private bytes", peak_private, "MiB");
    bench::report("saver private memory committed while running", committed, "MiB");
    return 0;
}
