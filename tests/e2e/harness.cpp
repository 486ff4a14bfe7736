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
        // The icon control stays in a box without an icon; only one that holds an icon counts.
        if (lstrcmpiW(cls, L"Static") == 0 && (GetWindowLongW(h, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
            IsWindowVisible(h) && SendMessageW(h, STM_GETICON, 0, 0) != 0)
            return true;
    }
    return false;
}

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

bool saver_form(const WindowInfo& w) { return visible_form(w) && w.title == kSaverTitle; }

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

bool ends_showing_nothing(Process& p, DWORD timeout_ms) {
    bool seen = false;
    bool ended = wait_until(
        [&] {
            if (!visible_windows_of(p.pid()).empty()) seen = true;
            return !p.running();
        },
        timeout_ms);
    return ended && !seen;
}

RECT rect_in(HWND child, HWND parent) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT client_on_screen(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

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

OwnWindow::OwnWindow(const std::wstring& title, bool visible, RECT rect, bool topmost) {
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
    hwnd_ = CreateWindowExW(topmost ? WS_EX_TOPMOST : 0, cls, title.c_str(), WS_OVERLAPPEDWINDOW, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
    if (visible) {
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        UpdateWindow(hwnd_);
    }
    pump_messages(50);
}

OwnWindow::~OwnWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
    pump_messages(20);
}

namespace {
INPUT key_input(WORD vk, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}
INPUT mouse_input(DWORD flags) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    return in;
}
}  // namespace

void key_chord(const std::vector<WORD>& vks) {
    std::vector<INPUT> ins;
    for (WORD vk : vks) ins.push_back(key_input(vk, false));
    for (auto it = vks.rbegin(); it != vks.rend(); ++it) ins.push_back(key_input(*it, true));
    SendInput(static_cast<UINT>(ins.size()), ins.data(), sizeof(INPUT));
}

void click_at(int x, int y) {
    SetCursorPos(x, y);
    INPUT ins[] = {mouse_input(MOUSEEVENTF_LEFTDOWN), mouse_input(MOUSEEVENTF_LEFTUP)};
    SendInput(2, ins, sizeof(INPUT));
}

std::string probe_out_path(const std::string& name) {
    std::string path = build_dir() + "\\probe-" + name + ".txt";
    DeleteFileA(path.c_str());
    return path;
}

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

Image grab_screen(const RECT& r) {
    Image img;
    img.width = r.right - r.left;
    img.height = r.bottom - r.top;
    img.px.assign(static_cast<size_t>(img.width) * img.height, 0);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = img.width;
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
    GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < img.px.size(); ++i) img.px[i] = p[i] & 0xFFFFFF;  // BGRA in memory: 0x00RRGGBB
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return img;
}

Image load_asset(const std::string& name) {
    // The Unix path of the checkout, as Wine maps it under Z:.
    std::ifstream in(std::string("Z:") + MORVALEN_ASSETS_DIR + "/" + name, std::ios::binary);
    const std::vector<unsigned char> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image img;
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    std::vector<unsigned char> rgb;
    // The same library and options as the program's picture object, so the pixels are the same.
    if (tj && !jpeg.empty() && tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &w, &h, &subsampling, &colourspace) == 0) {
        rgb.resize(static_cast<size_t>(w) * h * 3);
        if (tjDecompress2(tj, jpeg.data(), jpeg.size(), rgb.data(), w, 0, h, TJPF_RGB, 0) == 0) {
            img.width = w;
            img.height = h;
            img.px.resize(static_cast<size_t>(w) * h);
            for (size_t i = 0; i < img.px.size(); ++i)
                img.px[i] = (uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
        }
    }
    if (tj) tjDestroy(tj);
    return img;
}

int count_differences(const Image& got, const Image& want, int want_x, int want_y, int w, int h) {
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (got.at(x, y) != want.at(want_x + x, want_y + y)) ++n;
    return n;
}

}  // namespace e2e

namespace e2e {

Image draw_icon(HICON icon, int w, int h, uint32_t back) {
    RECT whole = {0, 0, w, h};
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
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
    HMODULE file = LoadLibraryExW(widen(build_dir() + "\\" + exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HICON icon = file ? static_cast<HICON>(LoadImageW(file, MAKEINTRESOURCEW(1), IMAGE_ICON, w, h, 0)) : nullptr;
    if (!icon) return false;
    // Somewhere at the left of the caption bar, between the window's top edge and its client area.
    RECT outer;
    GetWindowRect(form, &outer);
    RECT client = client_on_screen(form);
    Image bar = grab_screen({outer.left, outer.top, outer.left + 3 * w, client.top});
    int best = w * h;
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
    r.right = r.left + w;
    r.bottom = r.top + h;
    Image shown = grab_screen(r);
    uint32_t back = shown.at(0, 0);  // the icons leave their corners transparent

    auto draw = [&](LPCWSTR id) { return draw_icon(LoadIconW(nullptr, id), w, h, back); };
    int want = count_differences(shown, draw(system_icon), 0, 0, w, h);
    for (LPCWSTR other : {IDI_HAND, IDI_EXCLAMATION, IDI_ASTERISK, IDI_QUESTION, IDI_APPLICATION})
        if (other != system_icon && count_differences(shown, draw(other), 0, 0, w, h) <= want) return false;
    return want < w * h / 20;
}

}  // namespace e2e
