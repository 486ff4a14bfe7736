// The render surface's wheel messages, taken through a replaced window procedure.
#pragma once

#include <windows.h>

#include <cstdint>

namespace GLinicializace {

// The procedure HookWheel replaced, exactly as SetWindowLongA returned it; 0 until HookWheel runs.
extern int32_t KeptWheelProc;

void HookWheel(HWND hWnd);
// Puts KeptWheelProc back. With nothing recorded it leaves the window's procedure as it is, so the
// surface never loses its procedure.
void UnhookWheel(HWND hWnd);
LRESULT CALLBACK WheelWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace GLinicializace
