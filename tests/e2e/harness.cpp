/*
 * Runs the saver and its probe as separate processes and judges them by what shows outside: exit
 * codes, windows, screen pixels and the notes the probe writes. Processes start from the test
 * program's own folder, and a listener ends leftovers before each test. Waiting is done by polling
 * against a deadline; the variants that pump messages are for tests that own a window the saver
 * talks to. Pixels from the screen, from decoded pictures and from icons share the form
 * 0x00RRGGBB, so that they can be compared one by one. ProbeRun asks the probe's hidden window for
 * its state and reads the answer from a file.
 */
#include "harness.h"

#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <fstream>
#include <thread>

#include "../probe/protocol.h"

namespace e2e {

// Each char becomes one wchar_t without a code page, so only ASCII text comes through as meant.
std::wstring widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

namespace {
// Characters from 128 up become '?', which keeps messages and the launch record plain ASCII.
std::string toolkit_free_narrow(const std::wstring& w) {
    std::string out;
    for (wchar_t c : w) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}
}  // namespace

// The folder of the running test program, without a closing separator; callers add "\\"
// themselves.
std::string build_dir() {
    char buf[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    std::string p(buf, n);
    return p.substr(0, p.find_last_of("\\/"));
}

namespace {

// Kept in the build folder, so a later run of the test program still finds what an interrupted one
// had started.
const char kLaunchedFile[] = "e2e-launched.txt";

// The images the harness starts, and copies of them: only these are ever ended as leftovers.
bool ours(const std::wstring& image) {
    // Only the last part of the path counts, in lower case, so a full path and the bare name from
    // the process list compare alike.
    std::wstring lower = image;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
    const size_t slash = lower.find_last_of(L"\\/");
    if (slash != std::wstring::npos) lower = lower.substr(slash + 1);
    // The nine characters of "morvalen-" take in the renamed copies, such as morvalen-nocontext.
    return lower == L"morvalen.exe" || lower == L"morvalen.scr" || lower == L"morvalen_probe.exe" ||
           lower == L"probe copy.exe" || lower.compare(0, 9, L"morvalen-") == 0;
}

// The file is opened and closed for each launch, so the line is written out even if the test
// program dies soon after.
void record_launch(DWORD pid, const std::wstring& application) {
    const std::string path = build_dir() + "\\" + kLaunchedFile;
    if (FILE* f = std::fopen(path.c_str(), "ab")) {
        std::fprintf(f, "%lu %s\n", static_cast<unsigned long>(pid), toolkit_free_narrow(application).c_str());
        std::fclose(f);
    }
}

// Does nothing for the test program itself or for a process that cannot be opened.
// TerminateProcess returns before the process is gone, hence the wait of up to five seconds.
void end_process(DWORD pid) {
    if (pid == GetCurrentProcessId()) return;
    HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (!h) return;
    TerminateProcess(h, 99);
    WaitForSingleObject(h, 5000);
    CloseHandle(h);
}

// Before each test, and after it: nothing of an earlier test may still run.
class LeftoverGuard : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { end_leftovers(); }
};

// The lambda runs during static initialisation, so the listener is in place before the first test.
// The listener list takes ownership of the object, which is why nothing here deletes it.
const bool g_guard_installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new LeftoverGuard);
    return true;
}();

}  // namespace

// Ends the processes whose image name is one of ours. The name alone decides; the recorded ids
// only settle whether the message says "recorded" or "unrecorded".
void end_leftovers() {
    (void)g_guard_installed;
    // By the recorded ids, where the id still belongs to one of our images...
    std::vector<DWORD> recorded;
    // strtoul stops at the blank after the number, so a line "1234 C:\\x\\morvalen.exe" gives
    // 1234. A missing file gives no lines.
    for (const std::string& line : read_lines(build_dir() + "\\" + kLaunchedFile))
        recorded.push_back(static_cast<DWORD>(std::strtoul(line.c_str(), nullptr, 10)));
    // ...and by image name: the process list is that of this Wine prefix's server only.
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap != INVALID_HANDLE_VALUE) {
        PROCESSENTRY32W e = {};
        // Process32FirstW fails unless the size is filled in beforehand.
        e.dwSize = sizeof e;
        for (BOOL ok = Process32FirstW(snap, &e); ok; ok = Process32NextW(snap, &e)) {
            if (e.th32ProcessID == GetCurrentProcessId() || !ours(e.szExeFile)) continue;
            const bool was_recorded = std::find(recorded.begin(), recorded.end(), e.th32ProcessID) != recorded.end();
            std::fprintf(stderr, "[harness] ending a leftover %s process %lu (%ls)\n",
                         was_recorded ? "recorded" : "unrecorded", static_cast<unsigned long>(e.th32ProcessID),
                         e.szExeFile);
            end_process(e.th32ProcessID);
        }
        CloseHandle(snap);
    }
    // Removed last, once its ids have been used, so that the next launches start a fresh record.
    DeleteFileA((build_dir() + "\\" + kLaunchedFile).c_str());
}

// The path is quoted because the folder may contain blanks, while the arguments follow exactly as
// given: "morvalen.exe" with "/p 0" ends in morvalen.exe" /p 0.
Process::Process(const std::string& exe, const std::string& args, const std::vector<std::string>& env) {
    const std::wstring application = widen(build_dir() + "\\" + exe);
    std::wstring cmd = L"\"" + application + L"\"";
    if (!args.empty()) cmd += L" " + widen(args);
    start(application, cmd, env);
}

// Passes the command line on unaltered. With an empty application, Windows takes the program from
// the command line itself.
Process::Process(const std::wstring& application, const std::wstring& command_line) {
    start(application, command_line, {});
}

void Process::start(const std::wstring& application, std::wstring cmd, const std::vector<std::string>& env) {
    std::vector<wchar_t> block;
    // A block given to CreateProcessW replaces the inherited environment, so this one begins with
    // a copy of the test program's own and adds the extra entries. Each entry ends in a zero and
    // one more zero ends the block: A=1\0B=2\0\0. Without extras no block is passed and the child
    // simply inherits.
    if (!env.empty()) {
        wchar_t* cur = GetEnvironmentStringsW();
        for (const wchar_t* p = cur; *p; p += wcslen(p) + 1) block.insert(block.end(), p, p + wcslen(p) + 1);
        FreeEnvironmentStringsW(cur);
        for (const std::string& e : env) {
            std::wstring w = widen(e);
            // The extra character copied is the string's own terminating zero, which separates the
            // entries.
            block.insert(block.end(), w.c_str(), w.c_str() + w.size() + 1);
        }
        block.push_back(L'\0');
    }
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    // CreateProcessW may write into the command line, so it gets a writable, zero-terminated copy.
    std::vector<wchar_t> line(cmd.begin(), cmd.end());
    line.push_back(L'\0');
    if (!CreateProcessW(application.empty() ? nullptr : application.c_str(), line.data(), nullptr, nullptr, FALSE,
                        env.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT, env.empty() ? nullptr : block.data(),
                        widen(build_dir()).c_str(), &si, &pi_)) {
        // Read at once, before another call can replace the error code.
        const DWORD error = GetLastError();
        // With the handles zeroed, running(), wait_exit() and the destructor treat the process as
        // one that is not there.
        pi_ = {};
        ADD_FAILURE() << "could not start " << toolkit_free_narrow(cmd) << ": error " << error;
        return;
    }
    record_launch(pi_.dwProcessId, application.empty() ? cmd : application);
}

// A process that outlives its test is ended by force with code 99, and the handles are closed only
// after that, since ending it needs them.
Process::~Process() {
    if (running()) {
        TerminateProcess(pi_.hProcess, 99);
        WaitForSingleObject(pi_.hProcess, 5000);
    }
    if (pi_.hProcess) CloseHandle(pi_.hProcess);
    if (pi_.hThread) CloseHandle(pi_.hThread);
}

// False without a process as well as on a timeout, so a failed start cannot pass for an exit.
bool Process::wait_exit(DWORD timeout_ms) {
    return pi_.hProcess && WaitForSingleObject(pi_.hProcess, timeout_ms) == WAIT_OBJECT_0;
}

// The checks go from cause to effect: not started, still running, non-zero exit code. Each gets
// its own message, so a timeout is not reported as a strange exit code.
testing::AssertionResult Process::ends(DWORD timeout_ms) {
    if (!started()) return testing::AssertionFailure() << "the program never started";
    if (!wait_exit(timeout_ms)) return testing::AssertionFailure() << "still running after " << timeout_ms << " ms";
    const DWORD code = exit_code();
    if (code != 0) return testing::AssertionFailure() << "ended with exit code " << code << " (0x" << std::hex << code << ")";
    return testing::AssertionSuccess();
}

// Also gives STILL_ACTIVE (259) while the process runs or when there is none, so wait for the exit
// before judging the code.
DWORD Process::exit_code() const {
    DWORD code = STILL_ACTIVE;
    if (pi_.hProcess) GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

bool Process::running() const { return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }

// A snapshot taken at the moment of the call; title and class name are cut at 511 characters.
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
// EnumWindows hands lp through unchanged, here the address of the Collect. Returning TRUE keeps
// the enumeration going to the last window.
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

// Direct children only, topmost first; a control inside another control needs a second call on its
// parent.
std::vector<HWND> children_of(HWND parent) {
    std::vector<HWND> out;
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
}

// Looks at least once, even with a timeout of 0, then every 20 ms, and returns the first match or
// nullptr. It does not watch the process, so a program that has ended costs the full timeout.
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
// #32770 is the system's class for dialog boxes, message boxes included.
bool dialog(const WindowInfo& w) { return w.visible && w.cls == L"#32770"; }

std::wstring dialog_text(HWND dlg) {
    wchar_t buf[1024] = {};
    // 0xFFFF is the control id that a message box gives its text. Text beyond 1023 characters is
    // cut.
    GetDlgItemTextW(dlg, 0xFFFF, buf, 1024);
    return buf;
}

bool dialog_has_icon(HWND dlg) {
    for (HWND h : children_of(dlg)) {
        wchar_t cls[64];
        GetClassNameW(h, cls, 64);
        // The icon control stays in a box without an icon; only one that holds an icon counts.
        if (lstrcmpiW(cls, L"Static") == 0 && (GetWindowLongW(h, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
            IsWindowVisible(h) && SendMessageW(h, STM_GETICON, 0, 0) != 0)
            return true;
    }
    return false;
}

// Posted, not sent, so the test does not wait until the program has dealt with the click.
void press_ok(HWND dlg) { PostMessageW(dlg, WM_COMMAND, IDOK, 0); }

}  // namespace e2e

// ---- more of what the OS sees ----

#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace e2e {

const wchar_t kSaverTitle[] = L"Morvalen Ekran Koruyucusu";

// The viewer and the settings window share this title, so the command line has to tell which of
// them is expected.
bool saver_form(const WindowInfo& w) { return visible_form(w) && w.title == kSaverTitle; }

// The condition is tried before the clock is read, so it runs at least once and again after the
// last sleep. This thread handles no messages meanwhile; a test with a window of its own uses
// pump_until.
bool wait_until(const std::function<bool()>& cond, DWORD timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (cond()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::vector<HWND> visible_windows_of(DWORD pid) {
    std::vector<HWND> out;
    for (HWND h : top_windows_of(pid))
        if (IsWindowVisible(h)) out.push_back(h);
    return out;
}

// Polls until the process ends and keeps the first visible window it meets. Being a sample every
// 10 ms, it can miss a window that shows for less. A bad exit is reported ahead of a window seen.
testing::AssertionResult ends_showing_nothing(Process& p, DWORD timeout_ms) {
    if (!p.started()) return testing::AssertionFailure() << "the program never started";
    std::wstring seen;
    wait_until(
        [&] {
            for (HWND h : visible_windows_of(p.pid()))
                if (seen.empty()) seen = info(h).cls + L" '" + info(h).title + L"'";
            return !p.running();
        },
        timeout_ms);
    // The waiting is over by now, so a timeout of 0 merely reads the outcome.
    testing::AssertionResult end = p.ends(0);
    if (!end) return end;
    if (!seen.empty()) return testing::AssertionFailure() << "it showed a window: " << toolkit_free_narrow(seen);
    return testing::AssertionSuccess();
}

// Like wait_until, but dispatches this thread's messages before each look at the condition.
// Without that, a process sending a message to one of the test's windows would hang until the wait
// ended.
bool pump_until(const std::function<bool()>& cond, DWORD timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (cond()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        // Wakes early when a message comes, otherwise after 10 ms, because the condition may also
        // change without one. Near the deadline the wait shrinks: with 3 ms left it lasts 3.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left, 10)), QS_ALLINPUT);
    }
}

// GetFocus knows only the calling thread's focus, so the window's own thread is asked. Null when
// that fails or nothing there has the focus.
HWND focus_of(HWND window) {
    GUITHREADINFO gti = {};
    gti.cbSize = sizeof gti;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gti)) return nullptr;
    return gti.hwndFocus;
}

// The outer rectangle of child in the client coordinates of parent. The RECT is passed as two
// points, so both corners move: a child at 300,250 on the screen, with the parent's client area at
// 200,150, gives 100,100.
RECT rect_in(HWND child, HWND parent) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The client rectangle starts at 0,0 by definition; mapping moves it to where it lies on the
// screen, ready for grab_screen.
RECT client_on_screen(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Runs for the whole time given, as there is no condition to end it sooner.
void pump_messages(DWORD ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
}

// The window class is registered once per process, on the first window; later ones reuse it.
OwnWindow::OwnWindow(const std::wstring& title, bool visible, RECT rect, bool topmost, DWORD style) {
    static bool registered = false;
    const wchar_t cls[] = L"MorvalenE2EOwnWindow";
    if (!registered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        wc.lpszClassName = cls;
        RegisterClassExW(&wc);
        registered = true;
    }
    hwnd_ = CreateWindowExW(topmost ? WS_EX_TOPMOST : 0, cls, title.c_str(), style, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
    if (visible) {
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        UpdateWindow(hwnd_);
    }
    // Gives the new window time to be shown and painted before the test goes on.
    pump_messages(50);
}

// A window can be destroyed only by the thread that created it, so the object must end on the
// thread that made it.
OwnWindow::~OwnWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
    pump_messages(20);
}

std::unique_ptr<OwnWindow> preview_host(int w, int h) {
    // It never paints its background over the pane, as a host's preview window must not.
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // w and h are the client size. AdjustWindowRectEx grows the rectangle outwards and makes left
    // and top negative, so the outer size is right - left and bottom - top: a frame of 4 pixels
    // turns 0..w into -4..w+4.
    RECT r = {0, 0, w, h};
    AdjustWindowRectEx(&r, style, FALSE, 0);
    const int x = 200, y = 150;
    return std::make_unique<OwnWindow>(L"Preview host", true, RECT{x, y, x + r.right - r.left, y + r.bottom - r.top},
                                       false, style);
}

// The handle is written in decimal: 0x1A2 gives "/p 418".
std::string preview_args(HWND host) { return "/p " + std::to_string(reinterpret_cast<uintptr_t>(host)); }

// Takes the first child that belongs to the process, so other children of the host do not count;
// nullptr while the pane is not there yet.
HWND pane_of(HWND host, DWORD pid) {
    for (HWND h : children_of(host)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        if (owner == pid) return h;
    }
    return nullptr;
}

namespace {
const DWORD kPreviewWait = 15000;
}

// The host belongs to this thread, so the wait has to pump: a message sent to it from the saver's
// process is answered only when this thread fetches messages. The wait also ends if the process
// does, so a failed start does not use up the full time.
Preview::Preview(HWND host_window, const std::string& exe, const std::vector<std::string>& env)
    : host(host_window), p(exe, preview_args(host_window), env) {
    // SetParent hides a visible window while it moves it and shows it again after: the load is over once
    // the pane shows in the host. A pane that never shows is still returned, for the test to see.
    pump_until(
        [&] {
            pane = pane_of(host, p.pid());
            return (pane && IsWindowVisible(pane)) || !p.running();
        },
        kPreviewWait);
}

// Pumps while the pane goes away, for the host may still be sent messages, and then reads the
// result without a further wait.
testing::AssertionResult Preview::ends_cleanly() {
    pump_until([&] { return !p.running(); }, kPreviewWait);
    return p.ends(0);
}

// An old file of that name is deleted, so a test cannot read the notes of an earlier run.
std::string probe_out_path(const std::string& name) {
    std::string path = build_dir() + "\\probe-" + name + ".txt";
    DeleteFileA(path.c_str());
    return path;
}

// Read in binary, so line ends stay as written. A missing file gives the empty text.
std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

Image grab_screen(const RECT& r) {
    Image img;
    img.width = r.right - r.left;
    img.height = r.bottom - r.top;
    img.px.assign(static_cast<size_t>(img.width) * img.height, 0);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = img.width;
    // The negative height makes the bitmap top-down, so its first pixel is the top left one, the
    // order px uses. At 32 bits a pixel the rows have no padding, and one index serves for both.
    bi.bmiHeader.biHeight = -img.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, img.width, img.height, screen, r.left, r.top, SRCCOPY);
    // GDI may hold drawing calls back in a batch; they must be carried out before the bits are
    // read directly.
    GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < img.px.size(); ++i) img.px[i] = p[i] & 0xFFFFFF;  // BGRA in memory: 0x00RRGGBB
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return img;
}

Image load_asset(const std::string& name) {
    // The Unix path of the checkout, as Wine maps it under Z:.
    std::ifstream in(std::string("Z:") + MORVALEN_ASSETS_DIR + "/" + name, std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::vector<unsigned char> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image img;
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    std::vector<unsigned char> rgb;
    // The same library and options as the program's picture object, so the pixels are the same.
    if (tj && !jpeg.empty() && tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &w, &h, &subsampling, &colourspace) == 0) {
        rgb.resize(static_cast<size_t>(w) * h * 3);
        // A pitch of 0 means rows packed without padding, as the buffer of w * h * 3 bytes
        // assumes. The image is filled only once this succeeds, so a missing or broken picture
        // comes back as a default Image.
        if (tjDecompress2(tj, jpeg.data(), jpeg.size(), rgb.data(), w, 0, h, TJPF_RGB, 0) == 0) {
            img.width = w;
            img.height = h;
            img.px.resize(static_cast<size_t>(w) * h);
            // Three bytes make one pixel: 11, 22, 33 become 0x112233.
            for (size_t i = 0; i < img.px.size(); ++i)
                img.px[i] = (uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
        }
    }
    if (tj) tjDestroy(tj);
    return img;
}

// Reads got from its own corner and want from want_x, want_y. Pixels must match exactly, and the
// caller keeps the area inside both images.
int count_differences(const Image& got, const Image& want, int want_x, int want_y, int w, int h) {
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (got.at(x, y) != want.at(want_x + x, want_y + y)) ++n;
    return n;
}

}  // namespace e2e

namespace e2e {

// Draws the icon over a plain background, so its transparent parts take the colour back. That
// makes it comparable with a piece of the screen of the same background.
Image draw_icon(HICON icon, int w, int h, uint32_t back) {
    RECT whole = {0, 0, w, h};
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    // back is 0x00RRGGBB, while a COLORREF keeps red in the low byte, so the parts are taken out
    // one at a time.
    HBRUSH brush = CreateSolidBrush(RGB(back >> 16, (back >> 8) & 0xFF, back & 0xFF));
    FillRect(mem, &whole, brush);
    DeleteObject(brush);
    DrawIconEx(mem, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
    Image img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF c = GetPixel(mem, x, y);
            img.px.push_back((uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c));
        }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return img;
}

bool caption_shows_program_icon(HWND form, const std::string& exe) {
    const int w = GetSystemMetrics(SM_CXSMICON), h = GetSystemMetrics(SM_CYSMICON);
    // Loaded as a data file: its resources can be read, but none of its code runs.
    HMODULE file = LoadLibraryExW(widen(build_dir() + "\\" + exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HICON icon = file ? static_cast<HICON>(LoadImageW(file, MAKEINTRESOURCEW(1), IMAGE_ICON, w, h, 0)) : nullptr;
    if (!icon) return false;
    // Somewhere at the left of the caption bar, between the window's top edge and its client area.
    RECT outer;
    GetWindowRect(form, &outer);
    RECT client = client_on_screen(form);
    Image bar = grab_screen({outer.left, outer.top, outer.left + 3 * w, client.top});
    // Starts at the worst count, so a strip too small to hold the icon gives no match.
    int best = w * h;
    // Tries each place at which the whole icon fits. With a 16-pixel icon the strip is 48 wide,
    // which makes 33 places across.
    for (int dy = 0; dy + h <= bar.height; ++dy)
        for (int dx = 0; dx + w <= bar.width; ++dx) {
            Image want = draw_icon(icon, w, h, bar.at(dx, dy));  // its corners let the caption through
            Image got;
            got.width = w;
            got.height = h;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) got.px.push_back(bar.at(dx + x, dy + y));
            best = std::min(best, count_differences(got, want, 0, 0, w, h));
        }
    DestroyIcon(icon);
    FreeLibrary(file);
    // One place must match in every pixel; being close is not enough.
    return best == 0;
}

int visible_buttons(HWND dlg) {
    int n = 0;
    for (HWND h : children_of(dlg)) {
        wchar_t cls[64];
        GetClassNameW(h, cls, 64);
        if (lstrcmpiW(cls, L"Button") == 0 && IsWindowVisible(h)) ++n;
    }
    return n;
}

bool dialog_shows_icon(HWND dlg, LPCWSTR system_icon) {
    HWND icon_static = nullptr;
    for (HWND h : children_of(dlg)) {
        wchar_t cls[64];
        GetClassNameW(h, cls, 64);
        if (lstrcmpiW(cls, L"Static") == 0 && (GetWindowLongW(h, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
            IsWindowVisible(h))
            icon_static = h;
    }
    if (!icon_static) return false;
    RECT r;
    GetWindowRect(icon_static, &r);
    const int w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
    // The area takes the system's icon size whatever the control's own size, so that it fits the
    // icons drawn for comparison.
    r.right = r.left + w;
    r.bottom = r.top + h;
    Image shown = grab_screen(r);
    uint32_t back = shown.at(0, 0);  // the icons leave their corners transparent

    auto draw = [&](LPCWSTR id) { return draw_icon(LoadIconW(nullptr, id), w, h, back); };
    int want = count_differences(shown, draw(system_icon), 0, 0, w, h);
    // The wanted icon must be strictly closer than the four or five others; a tie counts as a
    // failure.
    for (LPCWSTR other : {IDI_HAND, IDI_EXCLAMATION, IDI_ASTERISK, IDI_QUESTION, IDI_APPLICATION})
        if (other != system_icon && count_differences(shown, draw(other), 0, 0, w, h) <= want) return false;
    // Being the closest is not enough: fewer than a twentieth of the pixels may differ. For 32 x
    // 32 that is 1024 / 20 = 51, so 50 still pass.
    return want < w * h / 20;
}

}  // namespace e2e

// ---- the probe ----

namespace e2e {

namespace {

bool parse_hex(const std::string& v, uint32_t& out) {
    char* end = nullptr;
    out = static_cast<uint32_t>(std::strtoul(v.c_str(), &end, 16));
    // True only if the whole text was a number. out is written in either case: "12z" leaves 0x12
    // there and returns false.
    return end && *end == '\0' && !v.empty();
}

// An empty text gives a null handle. Window handles have 32 significant bits, so a uint32_t holds
// one even in a 64-bit program.
HWND parse_hwnd(const std::string& v) {
    uint32_t x = 0;
    parse_hex(v, x);
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(x));
}

float parse_float(const std::string& v) { return std::strtof(v.c_str(), nullptr); }

ControlState parse_control(const std::map<std::string, std::string>& w, const std::string& name) {
    ControlState c;
    // Keys have the form "Picture1.left". A missing one reads as an empty text, which the lines
    // below turn into 0 or false.
    auto get = [&](const std::string& k) {
        auto it = w.find(name + "." + k);
        return it == w.end() ? std::string() : it->second;
    };
    c.hwnd = parse_hwnd(get("hwnd"));
    c.visible = get("visible") == "1";
    c.left = parse_float(get("left"));
    c.top = parse_float(get("top"));
    c.width = parse_float(get("width"));
    c.height = parse_float(get("height"));
    std::sscanf(get("rect").c_str(), "%ld,%ld,%ld,%ld", &c.rect.left, &c.rect.top, &c.rect.right, &c.rect.bottom);
    return c;
}

}  // namespace

bool parse_state(const std::string& line, ProbeState& out) {
    const std::vector<std::string> parts = words(line);
    // The line must begin with the word state, so other notes can be passed in and are refused.
    if (parts.empty() || parts[0] != "state") return false;
    // Filled in a local first, so out is untouched when the line is refused.
    ProbeState s;
    for (size_t i = 1; i < parts.size(); ++i) {
        const size_t eq = parts[i].find('=');
        // A single word without '=' makes the whole line invalid, instead of giving a state with
        // gaps.
        if (eq == std::string::npos) return false;
        s.words[parts[i].substr(0, eq)] = parts[i].substr(eq + 1);
    }
    auto get = [&](const std::string& k) {
        auto it = s.words.find(k);
        return it == s.words.end() ? std::string() : it->second;
    };
    s.TwipsPerPixelX = std::atoi(get("TwipsPerPixelX").c_str());
    s.TwipsPerPixelY = std::atoi(get("TwipsPerPixelY").c_str());
    s.probe_ticks = static_cast<unsigned>(std::strtoul(get("probe_ticks").c_str(), nullptr, 10));
    s.form1 = get("form1") == "1";
    // Without the viewer its fields keep their defaults, so check form1 before relying on them.
    if (s.form1) {
        s.Form1 = parse_hwnd(get("Form1.hwnd"));
        s.RotX = parse_float(get("RotX"));
        s.RotY = parse_float(get("RotY"));
        s.RotZ = parse_float(get("RotZ"));
        s.ViewScale = parse_float(get("ViewScale"));
        s.FieldOfView = static_cast<int32_t>(std::strtol(get("FieldOfView").c_str(), nullptr, 10));
        s.TourTick = static_cast<int16_t>(std::strtol(get("TourTick").c_str(), nullptr, 10));
        s.LastCursorX = parse_float(get("LastCursorX"));
        s.LastCursorY = parse_float(get("LastCursorY"));
        s.Picture1 = parse_control(s.words, "Picture1");
        s.Picture2 = parse_control(s.words, "Picture2");
        s.Foto_Orta_Mesaj = parse_control(s.words, "Foto_Orta_Mesaj");
        s.Foto_Dusuk_Mesaj = parse_control(s.words, "Foto_Dusuk_Mesaj");
        parse_hex(get("Picture1.proc"), s.Picture1_proc);
        s.Picture1_unicode = get("Picture1.unicode") == "1";
        parse_hex(get("WheelWindowProc"), s.WheelWindowProc);
        parse_hex(get("KeptWheelProc"), s.KeptWheelProc);
    }
    out = s;
    return true;
}

ProbeRun::ProbeRun(const std::string& name, const std::string& args, const std::vector<std::string>& env,
                   const std::string& exe)
    : notes_(probe_out_path(name)), process_(exe, args, [&] {
          std::vector<std::string> all = env;
          all.push_back("MORVALEN_PROBE_OUT=" + notes_);
          return all;
      }()) {
    DeleteFileA((notes_ + ".state").c_str());
}

std::vector<std::string> ProbeRun::notes() const { return read_lines(notes_); }

HWND ProbeRun::window(DWORD timeout_ms) {
    // The handle is kept between calls and looked up again once its window has gone.
    if (window_ && IsWindow(window_)) return window_;
    window_ = nullptr;
    wait_until(
        [&] {
            // Message-only windows are not listed by EnumWindows, hence the search under
            // HWND_MESSAGE. Several probes may have a window of this class, so the process id
            // decides.
            for (HWND h = FindWindowExW(HWND_MESSAGE, nullptr, probe::kWindowClass, nullptr); h;
                 h = FindWindowExW(HWND_MESSAGE, h, probe::kWindowClass, nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(h, &pid);
                if (pid == process_.pid()) {
                    window_ = h;
                    return true;
                }
            }
            // An ended process also stops the wait; window_ is then still null, which callers
            // treat as no window.
            return !process_.running();
        },
        timeout_ms);
    return window_;
}

testing::AssertionResult ProbeRun::state(ProbeState& out, DWORD timeout_ms) {
    if (!process_.running()) return testing::AssertionFailure() << "the probe is not running";
    HWND w = window(timeout_ms);
    if (!w) return testing::AssertionFailure() << "the probe's window did not come";
    const std::string file = notes_ + ".state";
    // Deleted before the request, so that a state written for an earlier call cannot be taken for
    // the new answer.
    DeleteFileA(file.c_str());
    DWORD_PTR answer = 0;
    // The send returns once the probe has handled the request, so the file can be read straight
    // after; an answer other than 1 counts as a failure.
    if (!SendMessageTimeoutW(w, probe::kStateRequest, 0, 0, SMTO_NORMAL, timeout_ms, &answer) || answer != 1)
        return testing::AssertionFailure() << "the probe did not answer within " << timeout_ms << " ms";
    const std::vector<std::string> lines = read_lines(file);
    if (lines.empty() || !parse_state(lines.front(), out))
        return testing::AssertionFailure() << "no state line in " << file;
    return testing::AssertionSuccess();
}

testing::AssertionResult ProbeRun::sync(DWORD timeout_ms) {
    HWND w = window(timeout_ms);
    if (!w) return testing::AssertionFailure() << "the probe's window did not come";
    // Each call has a number of its own, so the answer to an earlier call does not satisfy this
    // one.
    const WPARAM n = ++sync_count_;
    // Posted, so it queues behind the messages already posted to that thread; a sent message would
    // overtake them and prove nothing.
    if (!PostMessageW(w, probe::kSync, n, 0)) return testing::AssertionFailure() << "could not post to the probe";
    DWORD_PTR seen = 0;
    const bool done = wait_until(
        [&] {
            // Asks how far the probe has come: the third call posts 3 and goes on waiting while
            // the answer is 2.
            return SendMessageTimeoutW(w, probe::kSynced, 0, 0, SMTO_NORMAL, timeout_ms, &seen) && seen >= n;
        },
        timeout_ms);
    if (!done) return testing::AssertionFailure() << "the probe's thread did not get through its messages";
    return testing::AssertionSuccess();
}

// Takes the first state line among the notes, not the file written on request; without one the
// result is a default ProbeState.
ProbeState ProbeRun::end_state() const {
    ProbeState s;
    for (const std::string& line : notes())
        if (parse_state(line, s)) return s;
    return ProbeState();
}

// The notes in their order without the state lines; the six characters compared include the blank,
// so a word that merely begins with "state" stays in.
std::vector<std::string> ProbeRun::events() const {
    std::vector<std::string> out;
    for (const std::string& line : notes())
        if (line.compare(0, 6, "state ") != 0) out.push_back(line);
    return out;
}

}  // namespace e2e
