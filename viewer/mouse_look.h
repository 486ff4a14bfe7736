// One mouse-look step on the viewer's state, free of the platform. It works one event behind: X and Y are the
// cursor position read at the end of the step before, and the step ends by reading it afresh.
#pragma once

#include <cstdint>

#include "viewer/redraws.h"
#include "viewer/view_state.h"

namespace viewer {

constexpr double kPixelsPerDegree = 8;

class MouseLookEffects : public Redraws {
public:
    // The viewer window's inner size in pixels, which is the screen's.
    virtual double ClientWidth() = 0;
    virtual double ClientHeight() = 0;
    virtual void SetCursorPos(int32_t x, int32_t y) = 0;  // the platform's, in screen pixels
    virtual void ReadCursor() = 0;  // CursorPoint := where the cursor is now

protected:
    ~MouseLookEffects() = default;
};

// Turns by the travel from the last position to (X, Y), brings the cursor back to the centre within 5 pixels
// of the left or top edge or 4 of the right or bottom one (X and Y then hold the centre), keeps the position it
// worked with, redraws quickly and reads the cursor.
void mouse_look_step(ViewState& vs, int32_t& X, int32_t& Y, MouseLookEffects& fx);

}  // namespace viewer
