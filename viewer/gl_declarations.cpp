#include "viewer/gl_declarations.h"

namespace GLdeklarace {

HWND FirstActiveWindow = nullptr;

bool ActiveWindowChanged() {
    if (FirstActiveWindow == nullptr) {
        // No comparison in the tick that records; an answer of 0 leaves it to the next tick.
        FirstActiveWindow = GetActiveWindow();
        return false;
    }
    return GetActiveWindow() != FirstActiveWindow;
}

}  // namespace GLdeklarace
