// The preview pane ("/p HWND") in a host window of this program: time from the start to the pane showing in
// the host, from the host's WM_CLOSE and from the host window's end to the end of the process, and the
// memory of the preview process beside a bare window process. Asserts nothing.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

std::wstring own_folder() {
    wchar_t buf[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    std::wstring p(buf, n);
    // The cut leaves no trailing backslash, so start() adds its own before the program's name.
    return p.substr(0, p.find_last_of(L"\\/"));
}

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Pumps this thread's messages (the saver sends some to the host) until done() or 20 s; the time it took.
template <class F>
double pump_until(F done) {
    // The condition is polled about every millisecond, or sooner when a message arrives, which
    // limits how finely the figures resolve. done() runs once more after the loop, so it must bear
    // repeated calls, and -1 means the 20 s passed without it coming true.
    const double t0 = bench::now_ms();
    while (!done() && bench::now_ms() - t0 < 20000) {
        pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    return done() ? bench::now_ms() - t0 : -1;
}

HWND make_host() {
    // A class name can be registered only once per process, while a host window is made for each
    // preview run.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        wc.lpszClassName = L"MorvalenBenchHost";
        RegisterClassExW(&wc);
        registered = true;
    }
    RECT r = {0, 0, 152, 112};  // the monitor picture of the system's dialog
    // Grows the rectangle by the frame and caption, so that the client area, where the pane goes,
    // is 152 by 112.
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND h = CreateWindowExW(0, L"MorvalenBenchHost", L"Preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150,
                             r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Handles the new window's first messages here, before the caller starts its clock.
    pump();
    return h;
}

bool start(const std::wstring& exe, const std::wstring& args, PROCESS_INFORMATION& pi) {
    // The quotes keep a folder with spaces in one piece. CreateProcessW may write into the command
    // line, hence the modifiable string. On success the caller owns both handles in pi and must
    // close them.
    std::wstring cmd = L"\"" + own_folder() + L"\\" + exe + L"\" " + args;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    return CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, own_folder().c_str(), &si, &pi) != 0;
}

// A wait of zero only polls: the process handle is signalled once the process has ended.
bool running(const PROCESS_INFORMATION& pi) { return WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }

HWND pane_in(HWND host) {
    HWND child = GetWindow(host, GW_CHILD);
    // A child that exists but is still hidden does not count, so the start is timed to a pane that
    // shows.
    return child && IsWindowVisible(child) ? child : nullptr;
}

// One entry per sampled run. The two peaks cover the process's life up to the sample; the
// committed figure is what it holds at that moment, so it can be lower.
struct Memory {
    std::vector<double> peak_ws, peak_private, committed;
    void sample(HANDLE process) {
        PROCESS_MEMORY_COUNTERS pmc = {};
        pmc.cb = sizeof pmc;
        if (GetProcessMemoryInfo(process, &pmc, sizeof pmc)) {
            peak_ws.push_back(pmc.PeakWorkingSetSize / 1048576.0);
            peak_private.push_back(pmc.PeakPagefileUsage / 1048576.0);
        }
        committed.push_back(bench::committed_private_mib(process));
    }
    void report(const char* who) {
        std::string w = who;
        bench::report((w + " peak working set").c_str(), peak_ws, "MiB");
        bench::report((w + " peak private bytes").c_str(), peak_private, "MiB");
        bench::report((w + " private memory committed").c_str(), committed, "MiB");
    }
};

HWND visible_window_of(DWORD pid) {
    struct Find {
        DWORD pid;
        HWND found;
        // A plain callback can't capture, so the search travels through the LPARAM. It never stops
        // the enumeration, so with several matches the last one stays.
        static BOOL CALLBACK each(HWND h, LPARAM lp) {
            auto* f = reinterpret_cast<Find*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(h, &owner);
            if (owner == f->pid && IsWindowVisible(h)) f->found = h;
            return TRUE;
        }
    } f{pid, nullptr};
    EnumWindows(&Find::each, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

void settle(double ms) {
    const double t0 = bench::now_ms();
    // Pumps instead of sleeping, so the host window still answers the preview process meanwhile.
    pump_until([&] { return bench::now_ms() - t0 >= ms; });
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    std::vector<double> to_pane, close_to_end, gone_to_end;
    Memory preview, bare;
    // The count is per way of ending: 5 gives ten previews, the even ones closed by message and
    // the odd ones by destroying the host.
    for (int i = 0; i < 2 * runs; ++i) {
        const bool by_close = i % 2 == 0;  // every other run the host window goes instead
        HWND host = make_host();
        PROCESS_INFORMATION pi = {};
        const double t0 = bench::now_ms();
        // Window handles are valid across processes, so the host's is passed as a decimal number.
        if (!start(L"morvalen.exe", L"/p " + std::to_wstring(reinterpret_cast<uintptr_t>(host)), pi)) {
            std::printf("could not start morvalen.exe\n");
            return 1;
        }
        HWND pane = nullptr;
        // The condition also stores the pane it finds. Watching the process as well ends the wait
        // early if it quits without showing one.
        pump_until([&] { return (pane = pane_in(host)) != nullptr || !running(pi); });
        if (pane) {
            to_pane.push_back(bench::now_ms() - t0);
            settle(500);  // a tick or so past the load
            preview.sample(pi.hProcess);
            // Taken before the request, so the time the pane spends handling WM_CLOSE counts too;
            // SendMessageW returns only after that.
            const double t1 = bench::now_ms();
            if (by_close)
                SendMessageW(pane, WM_CLOSE, 0, 0);
            else
                DestroyWindow(host);
            // A run that outlasts the 20 s gives no figure and is terminated below.
            if (pump_until([&] { return !running(pi); }) >= 0)
                (by_close ? close_to_end : gone_to_end).push_back(bench::now_ms() - t1);
        }
        if (running(pi)) TerminateProcess(pi.hProcess, 1);
        // Termination completes asynchronously, so the end is awaited before the next run starts.
        WaitForSingleObject(pi.hProcess, 5000);
        // Still there after a run closed by message, or when no pane appeared.
        if (IsWindow(host)) DestroyWindow(host);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    for (int i = 0; i < runs; ++i) {
        PROCESS_INFORMATION pi = {};
        if (!start(L"bench_bare.exe", L"", pi)) {
            std::printf("could not start bench_bare.exe\n");
            return 1;
        }
        HWND w = nullptr;
        pump_until([&] { return (w = visible_window_of(pi.dwProcessId)) != nullptr || !running(pi); });
        if (w) {
            settle(500);
            bare.sample(pi.hProcess);
            // Posting is enough here, as the end of the bare process isn't timed and its memory
            // has been sampled already.
            PostMessageW(w, WM_CLOSE, 0, 0);
        }
        if (WaitForSingleObject(pi.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    bench::report("start to pane visible in the host", to_pane);
    bench::report("host's WM_CLOSE to the end of the process", close_to_end);
    bench::report("host window's end to the end of the process", gone_to_end);
    preview.report("preview");
    bare.report("bare window");
    return 0;
}
