// The saver with a window onto how it ends, for the end-to-end tests. Without MORVALEN_PROBE_SCENARIO it
// runs exactly as morvalen.exe; with it, it runs one of the toolkit scenarios of scenarios.cpp.
// When MORVALEN_PROBE_OUT names a file, the end of the program appends "end cursor=<display count>"
// (and "twips x=<TwipsPerPixelX> y=<TwipsPerPixelY>" when MORVALEN_PROBE_TWIPS is set).
#include <windows.h>

#include <cstdio>
#include <string>

#include "probe.h"
#include "saver/startup.h"
#include "toolkit/app.h"

namespace {

std::string env(const char* name) {
    char buf[1024];
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n && n < sizeof buf ? std::string(buf, n) : std::string();
}

// With MORVALEN_PROBE_TWIPS set, the end also notes the twips per pixel that Main recorded.
void note_twips_if_asked() {
    if (env("MORVALEN_PROBE_TWIPS").empty()) return;
    probe::note("twips x=" + std::to_string(EkranKoruYordam::TwipsPerPixelX) +
                " y=" + std::to_string(EkranKoruYordam::TwipsPerPixelY));
}

void note_end() {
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
    if (FILE* f = std::fopen(out.c_str(), "ab")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

}  // namespace probe

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    toolkit::detail::set_end_observer(note_end);
    std::string scenario = env("MORVALEN_PROBE_SCENARIO");
    if (scenario.empty()) return toolkit::run_program(EkranKoruYordam::Main);
    return probe::run_scenario(scenario);
}
