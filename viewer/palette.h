// The grey-ramp palette of SetupPalette, built as a LOGPALETTE-shaped record before any GDI call.
#pragma once

#include <array>
#include <cstdint>

namespace viewer {

constexpr uint32_t kPfdNeedPalette = 0x80;
constexpr uint16_t kPaletteVersion = 0x300;
constexpr int kPaletteSlots = 256;

struct PaletteEntry {
    uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

// Same fields and room as the LOGPALETTE that SetupPalette hands to CreatePalette: 256 slots.
struct GreyPalette {
    uint16_t palVersion = 0;
    int16_t palNumEntries = 0;
    std::array<PaletteEntry, kPaletteSlots> entries{};
};

bool needs_palette(uint32_t dwFlags);

// 2^color_bits entries (i, i, i, 0), the rest zero. Raises toolkit::Failure where the count does not fit:
// kErrOverflow from 15 bits on (palNumEntries is 16-bit signed), kErrSubscriptOutOfRange for 9 to 14
// (more than the 256 slots); kErrInvalidCall for a negative count of bits.
GreyPalette make_grey_palette(int color_bits);

}  // namespace viewer
