// Many runs of the saver, one after another, as a screen-saver host makes them: prints for each mode how
// many cycles failed and what the runs left behind. Asserts nothing.
//   bench_soak.exe N [MODES]    MODES: letters of s, c, p (default "scp")
// "/s": started, then ended by a close request and by F10 in turn. "/c": opened and closed. "/p": shown in a
// host window of this program, which closes the pane or destroys its window in turn.
// It runs the probe build (the product plus a note of the cursor's display count at its end).
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

const wchar_t kSaverTitle[] = L"Morvalen Ekran Koruyucusu";
const wchar_t kExe[] = L"morvalen_probe.exe";
constexpr DWORD kStartBound = 20000, kEndBound = 5000;  // a run ends within about a second

std::wstring own_folder() {
    wchar_t buf[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    std::wstring p(buf, n);
    return p.substr(0, p.find_last_of(L"\\/"));
}

// Keeps this program's own windows answering while it waits.
void pump(DWORD ms) {
    const double end = bench::now_ms() + ms;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (bench::now_ms() < end);
}

bool wait_until(bool (*cond)(void*), void* arg, DWORD bound_ms) {
    const double end = bench::now_ms() + bound_ms;
    do {
        if (cond(arg)) return true;
        pump(5);
    } while (bench::now_ms() < end);
    return false;
}

bool wait_exit(HANDLE process, DWORD bound_ms) {
    const double end = bench::now_ms() + bound_ms;
    do {
        if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) return true;
        pump(5);
    } while (bench::now_ms() < end);
    return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

// The host's preview window: a plain top-level window of this program, made afresh for each cycle.
HWND make_host() {
    static const wchar_t kClass[] = L"SoakPreviewHost";
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClass;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        registered = RegisterClassW(&wc) != 0;
    }
    HWND h = CreateWindowExW(0, kClass, L"Soak host", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 40, 40, 200, 160,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    pump(20);
    return h;
}

struct Find {
    DWORD pid;
    const wchar_t* cls;  // window class, or null for any
    HWND found;
};

BOOL CALLBACK find_window(HWND h, LPARAM lp) {
    auto* f = reinterpret_cast<Find*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid != f->pid || !IsWindowVisible(h)) return TRUE;
    wchar_t cls[64] = {}, title[128] = {};
    GetClassNameW(h, cls, 64);
    GetWindowTextW(h, title, 128);
    if (f->cls ? lstrcmpW(cls, f->cls) == 0 : lstrcmpW(title, kSaverTitle) == 0) {
        f->found = h;
        return FALSE;
    }
    return TRUE;
}

HWND visible_window_of(DWORD pid, const wchar_t* cls) {
    Find f{pid, cls, nullptr};
    EnumWindows(find_window, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

int processes_named(const wchar_t* name) {
    int n = 0;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return -1;
    PROCESSENTRY32W pe = {};
    pe.dwSize = sizeof pe;
    for (BOOL ok = Process32FirstW(snap, &pe); ok; ok = Process32NextW(snap, &pe))
        if (lstrcmpiW(pe.szExeFile, name) == 0) ++n;
    CloseHandle(snap);
    return n;
}

void press(WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

std::string read_and_delete(const std::wstring& path) {
    std::string text;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        char buf[4096];
        DWORD got = 0;
        if (ReadFile(f, buf, sizeof buf, &got, nullptr)) text.assign(buf, got);
        CloseHandle(f);
    }
    DeleteFileW(path.c_str());
    return text;
}

struct Tally {
    const char* mode;
    int cycles = 0, failures = 0;
    int leftover_processes = 0, leftover_windows = 0, leftover_folder = 0, leftover_panes = 0;
    std::string cursor_counts;   // the display counts the runs ended with, each different one once
    double ws_first = -1, ws_last = -1;  // peak working set, MiB
    std::vector<double> cycle_ms;
    std::string first_failure;
};

void fail(Tally& t, int cycle, const std::string& why) {
    ++t.failures;
    if (t.first_failure.empty()) t.first_failure = "cycle " + std::to_string(cycle) + ": " + why;
}

HWND g_host = nullptr;  // the "/p" cycle's host window

// The pane: a window of the saver's process inside the host window.
HWND pane_in(HWND host, DWORD pid) {
    for (HWND h = GetWindow(host, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        if (owner == pid) return h;
    }
    return nullptr;
}

// One run of the probe with `args`; `close` ends it once its window is up and returns what went wrong.
// A "/p" run (host set) waits for its pane in the host window instead of a window of its own.
void cycle(Tally& t, int i, int n, std::wstring args, bool hosted, std::string (*close)(HWND form, int cycle)) {
    if (hosted) {
        g_host = make_host();
        args += L" " + std::to_wstring(reinterpret_cast<uintptr_t>(g_host));
    }
    const std::wstring out = own_folder() + L"\\soak-probe.txt";
    DeleteFileW(out.c_str());
    SetEnvironmentVariableW(L"MORVALEN_PROBE_OUT", out.c_str());
    std::wstring cmd = L"\"" + own_folder() + L"\\" + kExe + L"\" " + args;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    const double t0 = bench::now_ms();
    ++t.cycles;
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, own_folder().c_str(), &si, &pi)) {
        fail(t, i, "could not start");
        return;
    }
    struct Wait {
        HANDLE process;
        DWORD pid;
        HWND form;
    } w{pi.hProcess, pi.dwProcessId, nullptr};
    wait_until([](void* a) {
        auto* w = static_cast<Wait*>(a);
        w->form = g_host ? pane_in(g_host, w->pid) : visible_window_of(w->pid, nullptr);
        return w->form != nullptr || WaitForSingleObject(w->process, 0) == WAIT_OBJECT_0;
    }, &w, kStartBound);
    std::string why;
    if (!w.form) why = g_host ? "no pane in the host window" : "no window";
    if (!w.form && WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) why += " (it ended)";
    if (why.empty() && (i == 0 || i == n - 1)) {
        pump(300);  // past the first frames, as a user would see it
        PROCESS_MEMORY_COUNTERS pmc = {};
        pmc.cb = sizeof pmc;
        if (GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof pmc))
            (i == 0 ? t.ws_first : t.ws_last) = pmc.PeakWorkingSetSize / 1048576.0;
    }
    if (why.empty()) why = close(w.form, i);
    if (why.empty() && visible_window_of(pi.dwProcessId, L"#32770")) why = "a message box";
    if (!wait_exit(pi.hProcess, kEndBound)) {
        if (why.empty()) why = "did not end";
        TerminateProcess(pi.hProcess, 99);
        WaitForSingleObject(pi.hProcess, 5000);
    } else {
        DWORD code = 1;
        GetExitCodeProcess(pi.hProcess, &code);
        if (why.empty() && code != 0) why = "exit code " + std::to_string(code);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    t.cycle_ms.push_back(bench::now_ms() - t0);
    if (!why.empty()) fail(t, i, why);

    if (processes_named(kExe) > 0) ++t.leftover_processes;
    if (FindWindowW(nullptr, kSaverTitle)) ++t.leftover_windows;
    if (GetFileAttributesW(L"C:\\tarvesk") != INVALID_FILE_ATTRIBUTES) ++t.leftover_folder;
    if (g_host) {
        if (IsWindow(g_host) && GetWindow(g_host, GW_CHILD)) ++t.leftover_panes;
        if (IsWindow(g_host)) DestroyWindow(g_host);
        g_host = nullptr;
        pump(5);
    }
    const std::string note = read_and_delete(out);
    const size_t at = note.rfind("end cursor=");
    const std::string count = at == std::string::npos ? "?" : note.substr(at + 11, note.find('\n', at) - at - 11);
    if (("," + t.cursor_counts + ",").find("," + count + ",") == std::string::npos)
        t.cursor_counts += (t.cursor_counts.empty() ? "" : ",") + count;
}

std::string close_viewer(HWND form, int i) {
    if (i % 2 == 0) {
        PostMessageW(form, WM_CLOSE, 0, 0);
        return "";
    }
    // F10 goes to the focused control of the active window, so the viewer must be in front first.
    if (!wait_until([](void* f) { return GetForegroundWindow() == static_cast<HWND>(f); }, form, 5000))
        return "viewer never came to the front";
    press(VK_F10);
    return "";
}

std::string close_settings(HWND form, int) {
    PostMessageW(form, WM_CLOSE, 0, 0);
    return "";
}

// The host closes the pane (as a host does when it no longer wants the preview) or destroys its window.
std::string close_preview(HWND pane, int i) {
    if (i % 2 == 0) {
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutW(pane, WM_CLOSE, 0, 0, SMTO_NORMAL, 5000, &answer)) return "WM_CLOSE not answered";
        if (GetParent(pane) == g_host) return "the pane stayed in the host window after WM_CLOSE";
        return "";
    }
    DestroyWindow(g_host);
    g_host = nullptr;
    return "";
}


void print(const Tally& t) {
    std::vector<double> v = t.cycle_ms;
    std::sort(v.begin(), v.end());
    std::printf("%-5s %7d %9d %10d %9d %9d %6d %8s %11.1f %10.1f %9.0f\n", t.mode, t.cycles, t.failures,
                t.leftover_processes, t.leftover_windows, t.leftover_folder, t.leftover_panes, t.cursor_counts.c_str(),
                t.ws_first, t.ws_last, v.empty() ? 0.0 : v[v.size() / 2]);
    if (!t.first_failure.empty()) std::printf("      first failure: %s\n", t.first_failure.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 200;
    const std::string modes = argc > 2 ? argv[2] : "scp";
    std::vector<Tally> tallies;
    for (char m : modes) {
        Tally t;
        if (m == 's') {
            t.mode = "/s";
            for (int i = 0; i < n; ++i) cycle(t, i, n, L"/s", false, close_viewer);
        } else if (m == 'c') {
            t.mode = "/c";
            for (int i = 0; i < n; ++i) cycle(t, i, n, L"/c", false, close_settings);
        } else if (m == 'p') {
            t.mode = "/p";
            for (int i = 0; i < n; ++i) cycle(t, i, n, L"/p", true, close_preview);
        } else {
            continue;
        }
        tallies.push_back(t);
    }
    int count = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    CURSORINFO ci = {};
    ci.cbSize = sizeof ci;
    GetCursorInfo(&ci);
    std::printf("%-5s %7s %9s %10s %9s %9s %6s %8s %11s %10s %9s\n", "mode", "cycles", "failures", "processes",
                "windows", "tarvesk", "panes", "cursor", "ws first", "ws last", "cycle ms");
    for (const Tally& t : tallies) print(t);
    std::printf("leftovers count cycles after which one remained (panes: a pane still in a host window);\n"
                "cursor: the display counts the runs ended with;\n"
                "ws: the saver's peak working set (MiB) at the first and at the last cycle; cycle ms: median.\n"
                "afterwards, here: cursor display count %d, cursor %s\n",
                count, (ci.flags & CURSOR_SHOWING) ? "showing" : "hidden");
    return 0;
}
