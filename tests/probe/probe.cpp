// The saver with a window onto its state, for the end-to-end tests. Without MORVALEN_PROBE_SCENARIO it runs
// exactly as morvalen.exe; with it, it runs one of the toolkit scenarios of scenarios.cpp.
// When MORVALEN_PROBE_OUT names a file:
// - a message-only window (protocol.h) answers state requests by writing the state line to "<file>.state";
// - the end of the program appends the state line (when the viewer window was made) and then
//   "end cursor=<display count>" (and "twips x=<TwipsPerPixelX> y=<TwipsPerPixelY>" when MORVALEN_PROBE_TWIPS is set).
// The probe only reads: it changes nothing of the program's state.
#include <windows.h>

#include <cstdio>
#include <string>

#include "probe.h"
#include "protocol.h"
#include "saver/startup.h"
#include "toolkit/app.h"
#include "viewer/form1.h"

namespace {

std::string env(const char* name) {
    char buf[1024];
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n && n < sizeof buf ? std::string(buf, n) : std::string();
}

WPARAM g_last_sync = 0;
unsigned g_ticks = 0;

void write_file(const std::string& path, const std::string& text, const char* mode) {
    if (FILE* f = std::fopen(path.c_str(), mode)) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

LRESULT CALLBACK probe_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case probe::kStateRequest: {
        const std::string out = env("MORVALEN_PROBE_OUT");
        if (out.empty()) return 0;
        write_file(out + ".state", probe::state_line() + "\n", "wb");
        return 1;
    }
    case probe::kSync:
        g_last_sync = wp;
        return 0;
    case probe::kSynced:
        return static_cast<LRESULT>(g_last_sync);
    case WM_TIMER:
        ++g_ticks;
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void make_probe_window(bool with_timer) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = probe_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = probe::kWindowClass;
    RegisterClassExW(&wc);
    HWND h = CreateWindowExW(0, probe::kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (h && with_timer) SetTimer(h, 1, probe::kTimerMs, nullptr);
}

// With MORVALEN_PROBE_TWIPS set, the end also notes the twips per pixel that Main recorded.
void note_twips_if_asked() {
    if (env("MORVALEN_PROBE_TWIPS").empty()) return;
    probe::note("twips x=" + std::to_string(EkranKoruYordam::TwipsPerPixelX) +
                " y=" + std::to_string(EkranKoruYordam::TwipsPerPixelY));
}

void note_end() {
    if (viewer::Form1IfMade()) probe::note(probe::state_line());
    int count = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    probe::note("end cursor=" + std::to_string(count));
    note_twips_if_asked();
}

}  // namespace

namespace probe {

void note(const std::string& line) {
    std::string out = env("MORVALEN_PROBE_OUT");
    if (out.empty()) return;
    write_file(out, line + "\n", "ab");
}

unsigned timer_ticks() { return g_ticks; }

}  // namespace probe

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    toolkit::detail::set_end_observer(note_end);
    std::string scenario = env("MORVALEN_PROBE_SCENARIO");
    if (!env("MORVALEN_PROBE_OUT").empty()) make_probe_window(!scenario.empty());
    if (scenario.empty()) return toolkit::run_program(EkranKoruYordam::Main);
    return probe::run_scenario(scenario);
}
