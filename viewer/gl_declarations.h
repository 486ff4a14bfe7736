// Program-wide state of the viewer that lives outside the window.
#pragma once

#include <windows.h>

namespace GLdeklarace {

// The active window as the tour timer first found it; 0 until a tick finds one, then never changed.
extern HWND FirstActiveWindow;

// The tour timer's active-window guard: records the active window while none is recorded, and answers
// true (the program must end) once the active window is no longer the recorded one, 0 included.
bool ActiveWindowChanged();

}  // namespace GLdeklarace
