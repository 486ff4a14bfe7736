// Starts "morvalen.exe /s" a few times and prints how long until its window shows and until the screen
// shows the photograph, and the saver's peak working set; beside it, started the same way in turn, a bare
// program that shows one full-screen window and nothing else, and the floor program that does the viewer's
// start-up work the fastest way. Asserts nothing.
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

struct Launch {
    double window_at = -1, picture_at = -1;
    double peak_ws = -1, peak_private = -1, committed = -1;
};

// Starts one program, waits for its visible window (and the photograph on the screen, when asked), ends it.
Launch launch(const wchar_t* program_and_args, bool wait_for_picture) {
    Launch l;
    std::wstring cmd = L"\"" + own_folder() + L"\\" + program_and_args;
    cmd.insert(cmd.find(L".exe") + 4, L"\"");
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    const double t0 = bench::now_ms();
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, own_folder().c_str(), &si, &pi)) {
        std::wprintf(L"could not start %ls\n", cmd.c_str());
        std::exit(1);
    }
    while (bench::now_ms() - t0 < 20000 && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
        if (l.window_at < 0) {
            Find f{pi.dwProcessId, false};
            EnumWindows(find_visible, reinterpret_cast<LPARAM>(&f));
            if (f.found) {
                l.window_at = bench::now_ms() - t0;
                if (!wait_for_picture) break;
            }
        }
        if (l.window_at >= 0 && screen_shows_a_picture()) {
            l.picture_at = bench::now_ms() - t0;
            break;
        }
        Sleep(2);
    }
    if (wait_for_picture) {
        Sleep(1000);  // past the load and the first frames
        PROCESS_MEMORY_COUNTERS pmc = {};
        pmc.cb = sizeof pmc;
        if (GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof pmc)) {
            l.peak_ws = pmc.PeakWorkingSetSize / 1048576.0;
            l.peak_private = pmc.PeakPagefileUsage / 1048576.0;
        }
        l.committed = bench::committed_private_mib(pi.hProcess);
    }
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    Sleep(300);
    return l;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void keep(std::vector<double>& into, double v) {
    if (v >= 0) into.push_back(v);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    std::vector<double> to_window, to_picture, peak_ws, peak_private, committed;
    std::vector<double> bare_window, floor_window, floor_picture;
    for (int i = 0; i < runs; ++i) {
        // In turn, so that all three meet the same state of the Wine server and the caches.
        const Launch bare = launch(L"bench_bare_window.exe", false);
        const Launch floor = launch(L"bench_floor.exe", true);
        const Launch saver = launch(L"morvalen.exe /s", true);
        keep(bare_window, bare.window_at);
        keep(floor_window, floor.window_at);
        keep(floor_picture, floor.picture_at);
        keep(to_window, saver.window_at);
        keep(to_picture, saver.picture_at);
        keep(peak_ws, saver.peak_ws);
        keep(peak_private, saver.peak_private);
        keep(committed, saver.committed);
    }
    bench::report("bare window: start to window visible", bare_window);
    bench::report("floor program: start to window visible", floor_window);
    bench::report("floor program: start to photograph shown", floor_picture);
    bench::report("start to viewer window visible", to_window);
    bench::report("start to first frame showing the photograph", to_picture);
    const double bare = median(bare_window), saver_over = median(to_picture) - bare,
                 floor_over = median(floor_picture) - bare;
    std::printf("%-44s saver %7.2f ms   floor %7.2f ms   ratio %5.2f\n", "photograph shown, over the bare window",
                saver_over, floor_over, saver_over / floor_over);
    bench::report("saver peak working set", peak_ws, "MiB");
    bench::report("saver peak private bytes", peak_private, "MiB");
    bench::report("saver private memory committed while running", committed, "MiB");
    return 0;
}
