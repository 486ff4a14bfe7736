/*
 * Thin wrappers over the Win32 cursor calls, in screen coordinates.
 */
#include "viewer/cursor.h"

namespace Fare {

POINTAPI CursorPoint;

void ReadCursor() { GetCursorPos(reinterpret_cast<POINT*>(&CursorPoint)); }

void PlaceCursor(int32_t x, int32_t y) { SetCursorPos(x, y); }

}  // namespace Fare

namespace FareÖğren {

namespace {
POINT point = {0, 0};
}

int32_t CursorX() {
    GetCursorPos(&point);
    return point.x;
}

int32_t CursorY() {
    GetCursorPos(&point);
    return point.y;
}

}  // namespace FareÖğren

namespace FareGösterGizle {

// ShowCursor moves a counter down for 0 and up for nonzero, and the cursor shows while it is at
// least 0, so calls must pair.
void HideMouse() { ShowCursor(0); }
void ShowMouse() { ShowCursor(-1); }

}  // namespace FareGösterGizle
