// Start-up: the screen-saver command line and the single-instance test.
#pragma once

#include <cstdint>
#include <string>

namespace EkranKoruYordam {

extern const char* const SaverTitle;

extern int32_t PreviewParent;
extern int16_t TwipsPerPixelX;
extern int16_t TwipsPerPixelY;

void Main();

// -1 when no top-level window (shown or hidden, of any program) bears the caption, else 0.
int16_t NotAlreadyRunning(const std::string& caption);

}  // namespace EkranKoruYordam
