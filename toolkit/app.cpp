/*
 * Supplies the process-wide services of the toolkit: text conversion, program path and command
 * line, a hidden owner window, screen scaling, message boxes and the main loop. run_program
 * creates the owner window, runs the main procedure as an event, then dispatches messages until
 * the loop stops and End leaves the process. Strings cross the interface as UTF-8 and become
 * UTF-16 just before a Windows call. The event depth, end observer, task visibility and owner
 * window are plain globals without locking.
 */
#include "toolkit/app.h"

#include <vector>

#include "toolkit/form.h"

namespace toolkit {

namespace {

int g_event_depth = 0;
void (*g_end_observer)() = nullptr;
bool g_task_visible = true;
HWND g_app_window = nullptr;
const wchar_t kAppClass[] = L"MorvalenApplication";

LRESULT CALLBACK app_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// A return equal to the buffer size means the path was cut, so the buffer doubles and the call
// repeats: 260 characters, then 520. A failed call returns 0 and gives an empty string.
std::wstring module_path() {
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n < buf.size()) return std::wstring(buf.data(), n);
        buf.resize(buf.size() * 2);
    }
}

int screen_dpi(int index) {
    HDC dc = GetDC(nullptr);
    int dpi = GetDeviceCaps(dc, index);
    ReleaseDC(nullptr, dc);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

std::wstring widen(const std::string& utf8) {
    // The conversion call rejects a length of 0, so empty text returns early. Passing the explicit
    // length keeps embedded nulls and leaves no terminator in the count.
    if (utf8.empty()) return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
    return out;
}

std::string narrow(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &out[0], n, nullptr, nullptr);
    return out;
}

// Goes through UTF-16 because Windows has no direct call from UTF-8 to the ANSI code page.
// Characters which that page lacks are replaced, so the round trip through from_ansi can lose
// text.
std::string to_ansi(const std::string& text) {
    const std::wstring wide = widen(text);
    if (wide.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::string from_ansi(const std::string& bytes) {
    if (bytes.empty()) return std::string();
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0], n);
    return narrow(wide);
}

namespace App {

std::string Title() { return "Morvalen"; }

// The last separator is dropped too: C:\Apps\v.exe gives C:\Apps, and C:\v.exe gives C: alone.
std::string Path() {
    std::wstring p = module_path();
    size_t slash = p.find_last_of(L"\\/");
    return narrow(slash == std::wstring::npos ? std::wstring() : p.substr(0, slash));
}

std::string EXEName() {
    std::wstring p = module_path();
    size_t slash = p.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? p : p.substr(slash + 1);
    // Only the last extension goes, so a.b.exe yields a.b.
    size_t dot = name.find_last_of(L'.');
    return narrow(dot == std::wstring::npos ? name : name.substr(0, dot));
}

// Skips the program name, quoted or not, and the blanks after it; "C:\a b\v.exe" /x 1 leaves /x 1.
// Quotes within the arguments stay.
std::string Command() {
    const wchar_t* p = GetCommandLineW();
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"') ++p;
        if (*p == L'"') ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    return narrow(p);
}

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// Created on first use with zero size and never shown here; later calls return the same handle.
HWND Window() {
    if (!g_app_window) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = app_proc;
        wc.hInstance = Instance();
        wc.lpszClassName = kAppClass;
        wc.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(1));
        RegisterClassExW(&wc);
        g_app_window = CreateWindowExW(g_task_visible ? 0 : WS_EX_TOOLWINDOW, kAppClass, widen(Title()).c_str(),
                                       WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, Instance(), nullptr);
    }
    return g_app_window;
}

void SetTaskVisible(bool visible) {
    // Stored first, so an owner window created later by Window() starts with the matching style.
    g_task_visible = visible;
    Form::apply_task_visibility();
    if (g_app_window) {
        LONG ex = GetWindowLongW(g_app_window, GWL_EXSTYLE);
        SetWindowLongW(g_app_window, GWL_EXSTYLE, visible ? (ex & ~WS_EX_TOOLWINDOW) : (ex | WS_EX_TOOLWINDOW));
    }
}

bool TaskVisible() { return g_task_visible; }

}  // namespace App

void End() {
    // The observer may leave by throwing, and then the process lives on; if it returns, the
    // process exits with code 0.
    if (g_end_observer) g_end_observer();
    // Nothing may run after this: no destructors, no further window events.
    ExitProcess(0);
}

// A twip is 1/1440 inch: at 96 dpi a pixel is 15 twips, so a 1920-pixel screen is 28800 wide.
double TwipsPerPixelX() { return 1440.0 / screen_dpi(LOGPIXELSX); }
double TwipsPerPixelY() { return 1440.0 / screen_dpi(LOGPIXELSY); }
float ScreenWidth() { return static_cast<float>(GetSystemMetrics(SM_CXSCREEN) * TwipsPerPixelX()); }
float ScreenHeight() { return static_cast<float>(GetSystemMetrics(SM_CYSCREEN) * TwipsPerPixelY()); }

int32_t MsgBox(const std::string& prompt, int32_t style, const std::string& title) {
    HWND owner = Form::active_visible_window();
    if (!owner) owner = App::Window();
    // The conditional yields a temporary string in both cases; binding it to the const reference
    // keeps it alive until the function returns.
    const std::string& caption = title.empty() ? App::Title() : title;
    return MessageBoxW(owner, widen(prompt).c_str(), widen(caption).c_str(), static_cast<UINT>(style));
}

void report_failure(const Failure& failure) {
    std::string text = "Run-time error '" + std::to_string(failure.number()) + "':\n\n" + failure.what();
    MsgBox(text, MB_OK | MB_ICONSTOP);
    End();
}

bool event_running() { return g_event_depth > 0; }

namespace detail {
void set_end_observer(void (*observer)()) { g_end_observer = observer; }
void enter_event() { ++g_event_depth; }
void leave_event() {
    // Only the outermost event flushes: depth 2 to 1 does nothing, 1 to 0 does. The count is
    // already 0 by then, so event_running() is false as the flush starts.
    if (--g_event_depth == 0) Form::flush_deferred_events();
}
void report_unknown() { report_failure(Failure(51, "Internal error")); }
}  // namespace detail

int run_program(void (*main_proc)()) {
    App::Window();
    run_event(main_proc);
    // With no form loaded after the main procedure, nothing is left to wait for.
    if (!Form::any_loaded()) End();
    MSG msg;
    // The test against 0 stops the loop on WM_QUIT and also on the error result -1, which would
    // otherwise dispatch an unfilled message.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    End();
}

}  // namespace toolkit
