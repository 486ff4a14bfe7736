#include "harness.h"

#include <chrono>
#include <cwchar>
#include <thread>

namespace e2e {

std::wstring widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

std::string build_dir() {
    char buf[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    std::string p(buf, n);
    return p.substr(0, p.find_last_of("\\/"));
}

Process::Process(const std::string& exe, const std::string& args, const std::vector<std::string>& env) {
    std::wstring cmd = L"\"" + widen(build_dir() + "\\" + exe) + L"\"";
    if (!args.empty()) cmd += L" " + widen(args);
    std::vector<wchar_t> block;
    if (!env.empty()) {
        wchar_t* cur = GetEnvironmentStringsW();
        for (const wchar_t* p = cur; *p; p += wcslen(p) + 1) block.insert(block.end(), p, p + wcslen(p) + 1);
        FreeEnvironmentStringsW(cur);
        for (const std::string& e : env) {
            std::wstring w = widen(e);
            block.insert(block.end(), w.c_str(), w.c_str() + w.size() + 1);
        }
        block.push_back(L'\0');
    }
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    std::vector<wchar_t> line(cmd.begin(), cmd.end());
    line.push_back(L'\0');
    CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, env.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT,
                   env.empty() ? nullptr : block.data(), widen(build_dir()).c_str(), &si, &pi_);
}

Process::~Process() {
    if (running()) {
        TerminateProcess(pi_.hProcess, 99);
        WaitForSingleObject(pi_.hProcess, 5000);
    }
    if (pi_.hProcess) CloseHandle(pi_.hProcess);
    if (pi_.hThread) CloseHandle(pi_.hThread);
}

bool Process::wait_exit(DWORD timeout_ms) { return WaitForSingleObject(pi_.hProcess, timeout_ms) == WAIT_OBJECT_0; }

DWORD Process::exit_code() const {
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

bool Process::running() const { return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }

WindowInfo info(HWND hwnd) {
    WindowInfo w;
    w.hwnd = hwnd;
    wchar_t buf[512];
    GetWindowTextW(hwnd, buf, 512);
    w.title = buf;
    GetClassNameW(hwnd, buf, 512);
    w.cls = buf;
    GetWindowRect(hwnd, &w.rect);
    w.style = GetWindowLongW(hwnd, GWL_STYLE);
    w.ex_style = GetWindowLongW(hwnd, GWL_EXSTYLE);
    w.owner = GetWindow(hwnd, GW_OWNER);
    w.visible = IsWindowVisible(hwnd) != FALSE;
    return w;
}

namespace {
struct Collect {
    DWORD pid;
    std::vector<HWND> out;
};
BOOL CALLBACK collect_top(HWND h, LPARAM lp) {
    auto* c = reinterpret_cast<Collect*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid == c->pid) c->out.push_back(h);
    return TRUE;
}
}  // namespace

std::vector<HWND> top_windows_of(DWORD pid) {
    Collect c{pid, {}};
    EnumWindows(collect_top, reinterpret_cast<LPARAM>(&c));
    return c.out;
}

std::vector<HWND> children_of(HWND parent) {
    std::vector<HWND> out;
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
}

HWND wait_window(DWORD pid, bool (*pred)(const WindowInfo&), DWORD timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    do {
        for (HWND h : top_windows_of(pid))
            if (pred(info(h))) return h;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return nullptr;
}

bool visible_form(const WindowInfo& w) { return w.visible && w.cls == L"MorvalenForm"; }
bool dialog(const WindowInfo& w) { return w.visible && w.cls == L"#32770"; }

std::wstring dialog_text(HWND dlg) {
    wchar_t buf[1024] = {};
    GetDlgItemTextW(dlg, 0xFFFF, buf, 1024);
    return buf;
}

bool dialog_has_icon(HWND dlg) {
    for (HWND h : children_of(dlg)) {
        wchar_t cls[64];
        GetClassNameW(h, cls, 64);
        if (lstrcmpiW(cls, L"Static") == 0 && (GetWindowLongW(h, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
            IsWindowVisible(h))
            return true;
    }
    return false;
}

void press_ok(HWND dlg) { PostMessageW(dlg, WM_COMMAND, IDOK, 0); }

}  // namespace e2e
