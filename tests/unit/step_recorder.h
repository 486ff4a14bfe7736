// A stand-in for Form1 under the viewer's platform-free steps: it notes every effect in order and answers
// the window's size and the help card's visibility from its own fields.
#pragma once

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "viewer/keys.h"
#include "viewer/mouse_look.h"

namespace steps {

// Gives the float's exact bit pattern, for comparisons where == would take 0.0 and -0.0 as equal.
// Copying the bytes avoids reading the float through a pointer of another type.
inline uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Default stream formatting keeps six significant digits, so 1024 gives "1024" but 5656.854 gives
// "5656.85". Expected strings must be written in that form.
inline std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Effects append to calls in the order they happen. The size and visibility queries add nothing,
// so asking more often does not change the recorded sequence.
class Recorder final : public viewer::KeyEffects, public viewer::MouseLookEffects {
public:
    std::vector<std::string> calls;
    std::vector<std::vector<viewer::GlCall>> gl_runs;
    double width = 1024, height = 768;
    bool card_visible = false;
    // ReadCursor writes this position into the point it is given.
    int32_t* point_x = nullptr;
    // Either pointer may stay null, and that coordinate is then not written. A pointer that is set
    // must stay valid while ReadCursor can be called.
    int32_t* point_y = nullptr;
    int32_t read_x = 0, read_y = 0;

    void FullRedraw() override { calls.push_back("FullRedraw"); }
    void QuickRedraw() override { calls.push_back("QuickRedraw"); }
    double ClientWidth() override { return width; }
    double ClientHeight() override { return height; }
    void SetHelpCardLeft(float v) override { calls.push_back("left " + num(v)); }
    void SetHelpCardTop(float v) override { calls.push_back("top " + num(v)); }
    void SetHelpCardWidth(float v) override { calls.push_back("width " + num(v)); }
    void SetHelpCardHeight(float v) override { calls.push_back("height " + num(v)); }
    // The field changes too, so a later HelpCardVisible answers as a real card would.
    void SetHelpCardVisible(bool v) override {
        card_visible = v;
        calls.push_back(v ? "show" : "hide");
    }
    bool HelpCardVisible() override { return card_visible; }
    void CleanExit() override { calls.push_back("CleanExit"); }
    // The list is copied into gl_runs and marked in calls, so the nth "gl" entry belongs to the
    // nth run.
    void RunGl(const std::vector<viewer::GlCall>& c) override {
        gl_runs.push_back(c);
        calls.push_back("gl");
    }
    void otoc() override { calls.push_back("otoc"); }
    void Pohled() override { calls.push_back("Pohled"); }
    void SetCursorPos(int32_t x, int32_t y) override { calls.push_back("SetCursorPos " + num(x) + " " + num(y)); }
    void ReadCursor() override {
        calls.push_back("ReadCursor");
        if (point_x) *point_x = read_x;
        if (point_y) *point_y = read_y;
    }
};

using Calls = std::vector<std::string>;

}  // namespace steps
