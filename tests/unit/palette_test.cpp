/*
 * Checks the palette builder and the flag test that goes with it. One bit count goes in and a
 * record of 256 grey entries comes out, or a toolkit::Failure whose number tells why the count was
 * refused. The tests share no state, so they can run in any order.
 */
#include "viewer/palette.h"

#include <gtest/gtest.h>

#include "toolkit/failure.h"

namespace {

TEST(GreyPalette, RampFillsTheFirstTwoToTheBitsEntries) {
    for (int bits : {0, 1, 4, 8}) {
        const int count = 1 << bits;
        const viewer::GreyPalette p = viewer::make_grey_palette(bits);
        EXPECT_EQ(p.palVersion, 0x300) << bits;
        EXPECT_EQ(p.palNumEntries, count) << bits;
        for (int i = 0; i < 256; ++i) {
            const viewer::PaletteEntry& e = p.entries[static_cast<size_t>(i)];
            // Entries past the ramp must read as zero: 4 bits give a count of 16, so entry 15 is
            // grey 15 and entry 16 is 0.
            const int grey = i < count ? i : 0;
            EXPECT_EQ(e.red, grey) << bits << ":" << i;
            EXPECT_EQ(e.green, grey) << bits << ":" << i;
            EXPECT_EQ(e.blue, grey) << bits << ":" << i;
            EXPECT_EQ(e.flags, 0) << bits << ":" << i;
        }
    }
}

TEST(GreyPalette, CountsBeyondTheRecordFail) {
    const std::pair<int, int32_t> cases[] = {
        {9, toolkit::kErrSubscriptOutOfRange}, {14, toolkit::kErrSubscriptOutOfRange},
        {15, toolkit::kErrOverflow},           {16, toolkit::kErrOverflow},
        {32, toolkit::kErrOverflow},           {255, toolkit::kErrOverflow},
        {-1, toolkit::kErrInvalidCall},
    };
    for (const auto& [bits, number] : cases) {
        try {
            viewer::make_grey_palette(bits);
            // Records the miss without leaving the loop, so the remaining counts still run.
            ADD_FAILURE() << bits << " bits gave a palette";
        } catch (const toolkit::Failure& f) {
            EXPECT_EQ(f.number(), number) << bits;
        }
    }
}

TEST(GreyPalette, OnlyTheNeedPaletteFlagAsksForOne) {
    // 0xA1 is 0x21 with 0x80 added, and 0xFFFFFF7F has all bits but 0x80.
    const std::pair<uint32_t, bool> cases[] = {{0, false}, {0x80, true}, {0x21, false}, {0xA1, true},
                                               {0x100, false}, {0xFFFFFF7Fu, false}, {0xFFFFFFFFu, true}};
    for (const auto& [flags, needs] : cases) EXPECT_EQ(viewer::needs_palette(flags), needs) << std::hex << flags;
}

}  // namespace
