// The cursor modules: the position the mouse-look step works with, a reader of its own, and hiding and showing.
#pragma once

#include <windows.h>

#include <cstdint>

namespace Fare {

// A screen position in pixels, laid out as the platform's POINT.
struct POINTAPI {
    int32_t x = 0;
    int32_t y = 0;
};
static_assert(sizeof(POINTAPI) == sizeof(POINT), "filled by GetCursorPos");

// The cursor's screen position; (0, 0) until the first read.
extern POINTAPI CursorPoint;

void ReadCursor();                        // CursorPoint := the cursor's position now
void PlaceCursor(int32_t x, int32_t y);   // moves the cursor; the running saver never calls it

}  // namespace Fare

// Reads into a point of its own, never CursorPoint; every call reads afresh.
namespace FareÖğren {

int32_t CursorX();
int32_t CursorY();

}  // namespace FareÖğren

namespace FareGösterGizle {

void HideMouse();  // ShowCursor(0)
void ShowMouse();  // ShowCursor(-1): all bits set, which shows like 1

}  // namespace FareGösterGizle
