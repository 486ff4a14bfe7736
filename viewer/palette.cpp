#include "viewer/palette.h"

#include "toolkit/failure.h"

namespace viewer {

bool needs_palette(uint32_t dwFlags) { return (dwFlags & kPfdNeedPalette) != 0; }

GreyPalette make_grey_palette(int color_bits) {
    if (color_bits < 0) throw toolkit::Failure(toolkit::kErrInvalidCall);
    // The count is stored before the ramp is filled, so its overflow is the failure met first.
    if (color_bits >= 15) throw toolkit::Failure(toolkit::kErrOverflow);
    const int count = 1 << color_bits;
    if (count > kPaletteSlots) throw toolkit::Failure(toolkit::kErrSubscriptOutOfRange);

    GreyPalette palette;
    palette.palVersion = kPaletteVersion;
    palette.palNumEntries = static_cast<int16_t>(count);
    for (int i = 0; i < count; ++i) {
        const auto grey = static_cast<uint8_t>(i);
        palette.entries[static_cast<size_t>(i)] = PaletteEntry{grey, grey, grey, 0};
    }
    return palette;
}

}  // namespace viewer
