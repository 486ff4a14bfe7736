/*
 * Turns cursor travel into view angles, then moves a cursor near the edge to the centre so that
 * turning can go on.
 */
#include "viewer/mouse_look.h"

#include "toolkit/convert.h"

namespace viewer {

namespace {

void recentre(int32_t& X, int32_t& Y, MouseLookEffects& fx) {
    // A half goes to the even neighbour: 400.5 gives 400.
    const int32_t cx = toolkit::to_int32(fx.ClientWidth() / 2);
    const int32_t cy = toolkit::to_int32(fx.ClientHeight() / 2);
    fx.SetCursorPos(cx, cy);
    X = cx;
    Y = cy;
}

}  // namespace

void mouse_look_step(ViewState& vs, int32_t& X, int32_t& Y, MouseLookEffects& fx) {
    // With LastCursorX 400 and X 416, RotY grows by 16 / 8 = 2 degrees.
    vs.RotY = static_cast<float>(static_cast<double>(vs.RotY) - (static_cast<double>(vs.LastCursorX) - X) / kPixelsPerDegree);
    vs.RotX = static_cast<float>(static_cast<double>(vs.RotX) - (static_cast<double>(vs.LastCursorY) - Y) / kPixelsPerDegree);
    if (X < 5 || X > fx.ClientWidth() - 5) recentre(X, Y, fx);
    if (Y < 5 || Y > fx.ClientHeight() - 5) recentre(X, Y, fx);
    // Stored after any recentring, so the jump to the centre isn't counted as travel.
    vs.LastCursorX = static_cast<float>(X);
    vs.LastCursorY = static_cast<float>(Y);
    fx.QuickRedraw();
    fx.ReadCursor();
}

}  // namespace viewer
