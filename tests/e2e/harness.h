// Starting the saver as a process and watching it as the OS sees it.
#pragma once

#include <windows.h>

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

}  // namespace e2e
