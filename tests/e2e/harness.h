// Starting the saver as a process and watching it as the OS sees it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "input.h"

namespace e2e {

std::string build_dir();  // the folder that holds morvalen.exe and this test program

// A program started by a test. A launch that fails is a failure of the test. Every process started is recorded
// (e2e-launched.txt in the build folder), so that the next test ends what a killed test left running: before
// each test the harness ends every recorded process and every process of the program's names in this prefix.
class Process {
public:
    // Starts exe (a path under the build folder) with the given argument text, with env added to the
    // environment. A command line of its own, when given, is used as it stands, with exe only as the file.
    Process(const std::string& exe, const std::string& args, const std::vector<std::string>& env = {});
    Process(const std::wstring& application, const std::wstring& command_line);
    ~Process();  // kills the child if it still runs
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    bool started() const { return pi_.hProcess != nullptr; }
    DWORD pid() const { return pi_.dwProcessId; }
    HANDLE handle() const { return pi_.hProcess; }
    // True when it has ended within the time, whatever its exit code: for checks that it keeps running
    // (EXPECT_FALSE(p.wait_exit(300))). A test that waits for an end uses ends().
    bool wait_exit(DWORD timeout_ms);
    // Success when it ends within the time with exit code 0 (as the program always ends); else what happened.
    testing::AssertionResult ends(DWORD timeout_ms);
    DWORD exit_code() const;
    bool running() const;

private:
    void start(const std::wstring& application, std::wstring command_line, const std::vector<std::string>& env);
    PROCESS_INFORMATION pi_ = {};
};

// Ends what earlier tests left running (see Process); the harness calls it before every test.
void end_leftovers();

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
// As wait_until, dispatching this thread's messages meanwhile: for a test whose own windows must answer
// (a host window that the program sends messages to).
bool pump_until(const std::function<bool()>& cond, DWORD timeout_ms);
// Success when the process ends with exit code 0 within timeout_ms and no window of it was seen visible
// meanwhile.
testing::AssertionResult ends_showing_nothing(Process& p, DWORD timeout_ms);
std::vector<HWND> visible_windows_of(DWORD pid);
RECT rect_in(HWND child, HWND parent);              // child's outer rectangle in parent's client pixels
RECT client_on_screen(HWND hwnd);                   // client area in screen pixels
void pump_messages(DWORD ms);                       // keeps the test's own windows answering, for ms
HWND focus_of(HWND window);  // the window with the keyboard focus in window's thread (GetGUIThreadInfo)

// A top-level window of the test process itself, destroyed with the object.
class OwnWindow {
public:
    OwnWindow(const std::wstring& title, bool visible, RECT rect = {100, 100, 300, 250}, bool topmost = false,
              DWORD style = WS_OVERLAPPEDWINDOW);
    ~OwnWindow();
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;
    HWND hwnd() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

// ---- the preview pane ("/p HWND") in a host window of the test ----

// A visible top-level window of the test with a client area of w by h pixels, any size: it has a caption but
// no sizing frame, so the platform's smallest size for a resizable window does not hold for it. It clips its
// children, so its own painting never covers the pane.
std::unique_ptr<OwnWindow> preview_host(int w, int h);
std::string preview_args(HWND host);  // "/p <host's handle>"
HWND pane_of(HWND host, DWORD pid);   // the child of host that a window of process pid is, or null

// A preview started in its host (exe and env as Process takes them), waited for until its pane shows there;
// pane stays null when none came into the host within the wait or the program ended first.
struct Preview {
    explicit Preview(HWND host_window, const std::string& exe = "morvalen.exe",
                     const std::vector<std::string>& env = {});
    // Ends with 0 while the host keeps answering (its messages pumped meanwhile).
    testing::AssertionResult ends_cleanly();
    HWND host;
    Process p;
    HWND pane = nullptr;
};

// The file a probe run notes its end in, fresh (deleted) for each call; and reading it back.
std::string probe_out_path(const std::string& name);
std::string read_file(const std::string& path);
std::vector<std::string> read_lines(const std::string& path);

// ---- the program's state, from the probe (tests/probe) ----

// A picture control of the viewer as the probe saw it.
struct ControlState {
    HWND hwnd = nullptr;
    bool visible = false;
    float left = 0, top = 0, width = 0, height = 0;  // as the toolkit holds them, in the container's scale
    RECT rect = {};                                 // the window's rectangle on the screen
};

// One state line of the probe, read back. Floats carry the program's own bits.
struct ProbeState {
    int TwipsPerPixelX = 0, TwipsPerPixelY = 0;  // as Main recorded them
    unsigned probe_ticks = 0;                    // ticks of the probe's own timer (toolkit scenarios only)
    bool form1 = false;                          // the viewer window has been made; the rest only then
    HWND Form1 = nullptr;
    float RotX = 0, RotY = 0, RotZ = 0, ViewScale = 0;
    int32_t FieldOfView = 0;
    int16_t TourTick = 0;
    float LastCursorX = 0, LastCursorY = 0;
    ControlState Picture1, Picture2, Foto_Orta_Mesaj, Foto_Dusuk_Mesaj;
    uint32_t Picture1_proc = 0;    // GetWindowLongA(GWL_WNDPROC) of Picture1
    bool Picture1_unicode = false;
    uint32_t WheelWindowProc = 0;  // the wheel hook's procedure
    uint32_t KeptWheelProc = 0;    // the procedure the hook replaced
    std::map<std::string, std::string> words;  // every key=value as written
};
bool parse_state(const std::string& line, ProbeState& out);  // false unless a "state ..." line

// morvalen_probe.exe (the program with the probe) started with its notes going to a fresh file of its own.
// Without MORVALEN_PROBE_SCENARIO in env it runs as morvalen.exe does.
class ProbeRun {
public:
    ProbeRun(const std::string& name, const std::string& args, const std::vector<std::string>& env = {},
             const std::string& exe = "morvalen_probe.exe");
    Process& process() { return process_; }
    DWORD pid() const { return process_.pid(); }
    const std::string& notes_file() const { return notes_; }
    std::vector<std::string> notes() const;  // the lines noted so far
    // The state now, read on the program's own thread between its events.
    testing::AssertionResult state(ProbeState& out, DWORD timeout_ms = 10000);
    // Waits until the program's thread has handled every message sent or posted to it before the call.
    testing::AssertionResult sync(DWORD timeout_ms = 10000);
    // The state noted when the program ended (form1 false when none was noted).
    ProbeState end_state() const;
    // The notes without the end's state line.
    std::vector<std::string> events() const;

private:
    HWND window(DWORD timeout_ms);
    std::string notes_;
    Process process_;
    HWND window_ = nullptr;
    WPARAM sync_count_ = 0;
};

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
Image grab_screen(const RECT& r);  // what the screen shows in r
Image draw_icon(HICON icon, int w, int h, uint32_t back);  // as DrawIconEx draws it over a plain back
Image load_asset(const std::string& name);  // a picture of assets/, decoded as the product decodes it
// Pixels of got (from its origin) differing from want's (from want_x, want_y) over w x h.
int count_differences(const Image& got, const Image& want, int want_x, int want_y, int w, int h);

}  // namespace e2e

#include "prefix.h"
#include "view_check.h"
