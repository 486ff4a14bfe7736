// The running viewer as the end-to-end tests wait for it: topmost and in the foreground, so that the input a
// test sends goes to it, and the quality notices it shows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

// The viewer's activate handler, the last of its start-up handlers, makes its window topmost.
inline bool topmost(HWND h) { return (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// Waits until form is topmost and the foreground window; false on timeout.
inline bool in_front(HWND form, DWORD timeout_ms) {
    return wait_until([&] { return topmost(form) && GetForegroundWindow() == form; }, timeout_ms);
}

// The saver with the probe, started with "/s", shown and in front; with kSynced its thread also through its
// start-up messages.
struct ProbedViewer {
    enum Settle { kInFront, kSynced };
    ProbedViewer(const std::string& name, Settle settle, DWORD timeout_ms) : probe(name, "/s") {
        form = wait_window(probe.pid(), saver_form, timeout_ms);
        ready = form && in_front(form, timeout_ms) && (settle == kInFront || probe.sync());
    }
    ProbeRun probe;
    HWND form = nullptr;
    bool ready = false;
};

// The screen rectangles of the quality notices that show.
inline std::vector<RECT> shown_notices(const ProbeState& s) {
    std::vector<RECT> out;
    for (const ControlState* c : {&s.Foto_Orta_Mesaj, &s.Foto_Dusuk_Mesaj})
        if (c->visible) out.push_back(c->rect);
    return out;
}

}  // namespace e2e
