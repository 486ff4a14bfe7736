// The program's state as one line of "key=value" words, read on the user-interface thread between events.
// Floats are written with nine significant digits, so that reading them back as singles gives the same bits.
#include <windows.h>

#include <cstdio>
#include <string>

#include "probe.h"
#include "saver/startup.h"
#include "viewer/cursor.h"
#include "viewer/form1.h"
#include "viewer/wheel_hook.h"

namespace probe {

namespace {

// Nine digits show the rounding of a single: 0.1f comes out as 0.100000001, while 1.5f stays 1.5.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Pads to eight digits, so a null handle reads 0x00000000; unsigned long is 32 bits on Windows, so
// higher bits would be dropped.
std::string hex(uintptr_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%08lx", static_cast<unsigned long>(v));
    return buf;
}

// Puts the space in front, so the line must already hold its first word; a space inside a value
// would split it for a reader.
void add(std::string& line, const std::string& key, const std::string& value) { line += " " + key + "=" + value; }

// Visibility, the toolkit's place and size (in the container's scale) and the window's screen rectangle.
void add_control(std::string& line, const std::string& name, const toolkit::PictureBox& c) {
    HWND h = c.hWnd();
    add(line, name + ".hwnd", hex(reinterpret_cast<uintptr_t>(h)));
    // Tests the control's own style bit, where IsWindowVisible would also need its parents to be
    // visible; without a window it gives 0.
    add(line, name + ".visible", h && (GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) ? "1" : "0");
    add(line, name + ".left", num(c.Left()));
    add(line, name + ".top", num(c.Top()));
    add(line, name + ".width", num(c.Width()));
    add(line, name + ".height", num(c.Height()));
    // Stays 0,0,0,0 when the control has no window, so the key is written either way.
    RECT r = {};
    if (h) GetWindowRect(h, &r);
    add(line, name + ".rect",
        std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
            std::to_string(r.bottom));
}

}  // namespace

std::string state_line() {
    std::string line = "state";
    add(line, "TwipsPerPixelX", std::to_string(EkranKoruYordam::TwipsPerPixelX));
    add(line, "TwipsPerPixelY", std::to_string(EkranKoruYordam::TwipsPerPixelY));
    add(line, "probe_ticks", std::to_string(timer_ticks()));
    const viewer::Form1* f = viewer::Form1IfMade();
    add(line, "form1", f ? "1" : "0");
    // Until the viewer form is made the line ends at form1=0, so a reader must check that key
    // before the later ones.
    if (!f) return line;
    const viewer::ViewState& vs = f->vs;
    add(line, "Form1.hwnd", hex(reinterpret_cast<uintptr_t>(f->hWnd())));
    add(line, "RotX", num(vs.RotX));
    add(line, "RotY", num(vs.RotY));
    add(line, "RotZ", num(vs.RotZ));
    add(line, "ViewScale", num(vs.ViewScale));
    add(line, "FieldOfView", std::to_string(vs.FieldOfView));
    add(line, "TourTick", std::to_string(vs.TourTick));
    add(line, "LastCursorX", num(vs.LastCursorX));
    add(line, "LastCursorY", num(vs.LastCursorY));
    add(line, "CursorPoint.x", std::to_string(Fare::CursorPoint.x));
    add(line, "CursorPoint.y", std::to_string(Fare::CursorPoint.y));
    add_control(line, "Picture1", f->Picture1);
    add_control(line, "Picture2", f->Picture2);
    add_control(line, "Foto_Orta_Mesaj", f->Foto_Orta_Mesaj);
    add_control(line, "Foto_Dusuk_Mesaj", f->Foto_Dusuk_Mesaj);
    HWND p1 = f->Picture1.hWnd();
    // For a window with a Unicode procedure the ANSI call may return a conversion handle, not a
    // code address, so read this value together with Picture1.unicode.
    add(line, "Picture1.proc", hex(p1 ? static_cast<uintptr_t>(GetWindowLongA(p1, GWL_WNDPROC)) : 0));
    add(line, "Picture1.unicode", p1 && IsWindowUnicode(p1) ? "1" : "0");
    // Has the same form as Picture1.proc, so the two can be compared as text.
    add(line, "WheelWindowProc", hex(reinterpret_cast<uintptr_t>(&GLinicializace::WheelWindowProc)));
    add(line, "KeptWheelProc", hex(static_cast<uint32_t>(GLinicializace::KeptWheelProc)));
    return line;
}

}  // namespace probe
