// OpenGL set-up helpers of the render surface.
#pragma once

#include <windows.h>

#include <string>

namespace GLinicializace {

// Asks for a double-buffered RGBA format with 24 colour and 24 depth bits and sets it.
void SetupPixelFormat(HDC hdc);

// Shows the fatal-error box, then fails to the caller; it never returns.
[[noreturn]] void ShowFatalError(const std::string& text);

// Gives a palette format a grey ramp; other formats are left alone.
void SetupPalette(HDC hdc);

// The pixel-format request, field by field.
PIXELFORMATDESCRIPTOR pixel_format_request();

}  // namespace GLinicializace
