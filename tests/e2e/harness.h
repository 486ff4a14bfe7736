// Starting the saver as a process and watching it as the OS sees it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

std::string build_dir();  // the folder that holds morvalen.exe and this test program

class Process {
public:
    // Starts exe (a file in the build folder) with the given argument text.
    Process(const std::string& exe, const std::string& args, const std::vector<std::string>& env = {});
    ~Process();  // kills the child if it still runs
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    DWORD pid() const { return pi_.dwProcessId; }
    bool wait_exit(DWORD timeout_ms);  // true when it has ended
    DWORD exit_code() const;
    bool running() const;

private:
    PROCESS_INFORMATION pi_ = {};
};

struct WindowInfo {
    HWND hwnd = nullptr;
    std::wstring title, cls;
    RECT rect = {};
    LONG style = 0, ex_style = 0;
    HWND owner = nullptr;
    bool visible = false;
};

WindowInfo info(HWND hwnd);
std::vector<HWND> top_windows_of(DWORD pid);
std::vector<HWND> children_of(HWND parent);  // direct children only
// Waits until pred finds a window of the process; null on timeout.
HWND wait_window(DWORD pid, bool (*pred)(const WindowInfo&), DWORD timeout_ms);
bool visible_form(const WindowInfo& w);
bool dialog(const WindowInfo& w);
std::wstring dialog_text(HWND dlg);
bool dialog_has_icon(HWND dlg);
void press_ok(HWND dlg);
std::wstring widen(const std::string& s);

// ---- more of what the OS sees ----

extern const wchar_t kSaverTitle[];                 // the caption of the saver's windows
bool saver_form(const WindowInfo& w);               // a visible form titled kSaverTitle
bool wait_until(const std::function<bool()>& cond, DWORD timeout_ms);  // polls; false on timeout
// True when the process ends within timeout_ms and no window of it was seen visible meanwhile.
bool ends_showing_nothing(Process& p, DWORD timeout_ms);
std::vector<HWND> visible_windows_of(DWORD pid);
RECT rect_in(HWND child, HWND parent);              // child's outer rectangle in parent's client pixels
RECT client_on_screen(HWND hwnd);                   // client area in screen pixels
void pump_messages(DWORD ms);                       // keeps the test's own windows answering

// A top-level window of the test process itself, destroyed with the object.
class OwnWindow {
public:
    OwnWindow(const std::wstring& title, bool visible, RECT rect = {100, 100, 300, 250}, bool topmost = false);
    ~OwnWindow();
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;
    HWND hwnd() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

// Input as the user makes it, to whatever window the OS routes it to.
void key_chord(const std::vector<WORD>& vks);  // presses the keys in turn, releases them in reverse
void click_at(int x, int y);                   // left button, screen pixels

// The file a probe run notes its end in, fresh (deleted) for each call; and reading it back.
std::string probe_out_path(const std::string& name);
std::string read_file(const std::string& path);

// Message boxes as they show on the screen.
int visible_buttons(HWND dlg);
// True when the box's icon, as the screen shows it, is system_icon (IDI_HAND...) rather than another of
// the message box icons.
bool dialog_shows_icon(HWND dlg, LPCWSTR system_icon);
// True when the caption bar of form shows the icon of the program file exe (its icon 1), at its small size.
bool caption_shows_program_icon(HWND form, const std::string& exe);

// Pixels, as 0xRRGGBB.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> px;  // top-down rows
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};
Image grab_screen(const RECT& r);
Image draw_icon(HICON icon, int w, int h, uint32_t back);  // as DrawIconEx draws it over a plain back          // what the screen shows in r
Image load_asset(const std::string& name);  // a picture of assets/, decoded as the product decodes it
// Pixels of got (from its origin) differing from want's (from want_x, want_y) over w x h.
int count_differences(const Image& got, const Image& want, int want_x, int want_y, int w, int h);

}  // namespace e2e
