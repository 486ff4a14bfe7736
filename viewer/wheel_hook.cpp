/*
 * Puts a procedure of its own in front of a window's existing one, so that wheel messages reach
 * the form first.
 */
#include "viewer/wheel_hook.h"

#include "toolkit/failure.h"
#include "viewer/form1.h"

namespace GLinicializace {

int32_t KeptWheelProc = 0;

// Call once per hooking: a second call in a row would record WheelWindowProc itself, which would
// then call itself without end.
void HookWheel(HWND hWnd) {
    KeptWheelProc = static_cast<int32_t>(
        SetWindowLongA(hWnd, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(&WheelWindowProc))));
}

void UnhookWheel(HWND hWnd) {
    if (KeptWheelProc == 0) return;
    SetWindowLongA(hWnd, GWL_WNDPROC, KeptWheelProc);
}

LRESULT CALLBACK WheelWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MOUSEWHEEL) {
        int32_t copy = static_cast<int32_t>(wParam);
        toolkit::resume_next([&] { viewer::TheForm1().scroll_move(copy); });
    }
    // The control is a Unicode window: CallWindowProcA translates for it, a direct call would not.
    LRESULT result = 0;
    // Wheel messages are forwarded too, after the form has had them.
    if (KeptWheelProc != 0)
        result = CallWindowProcA(reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(KeptWheelProc)), hWnd, msg,
                                 wParam, lParam);
    return result;
}

}  // namespace GLinicializace
