/*
 * Runs one wheel message at a time through wheel_zoom, each on a fresh view, and compares the
 * field of view, the redraw counts and the fields that must stay as they were. The messages come
 * from a helper that packs a distance and key bits into one wParam. The recorder refers to the
 * very view being changed, so it can tell a redraw made after the change from one made before it.
 */
#include "viewer/zoom.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A wheel message's wParam: the signed distance in the high word, key and button bits in the low word.
int32_t wparam(int16_t distance, uint16_t keys = 0) {
    // The shift works on an unsigned value, which keeps it well defined for a negative distance:
    // -120 is 0xFF88 and gives 0xFF880000, leaving the low word for the keys.
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(distance)) << 16) | keys);
}

struct CountingRedraws : viewer::Redraws {
    explicit CountingRedraws(const viewer::ViewState& vs) : vs(vs) {}
    void FullRedraw() override {
        ++full;
        // Taken at the moment of the call: a redraw ahead of the change would leave 100 here where
        // 104 is expected.
        fov_seen = vs.FieldOfView;
    }
    void QuickRedraw() override { ++quick; }
    const viewer::ViewState& vs;
    int full = 0, quick = 0;
    int32_t fov_seen = 0;
};

}  // namespace

TEST(WheelZoom, OneStepOfFourPerMessageWithinTheLimitsAndAFullRedrawEachTime) {
    const uint16_t kShiftCtrlLeft = 0x0001 | 0x0004 | 0x0008;  // MK_LBUTTON | MK_SHIFT | MK_CONTROL
    struct Case {
        const char* name;
        int32_t wparam;
        int32_t before, after;
    };
    // The last two rows carry the distances -32768 and 32767, the ends of the high word's range.
    const Case cases[] = {
        {"one notch toward the user widens", wparam(-120), 100, 104},
        {"one notch away narrows", wparam(120), 100, 96},
        {"two notches in one message: one step", wparam(240), 100, 96},
        {"many notches toward the user: one step", wparam(-960), 100, 104},
        {"a fraction of a notch away", wparam(30), 100, 96},
        {"a fraction of a notch toward the user", wparam(-1), 100, 104},
        {"a distance of 0 counts as away", wparam(0), 100, 96},
        {"key bits do not turn a negative distance", wparam(-120, kShiftCtrlLeft), 100, 104},
        {"key bits do not turn a positive distance", wparam(120, 0xFFFF), 100, 96},
        {"key bits alone: distance 0", wparam(0, kShiftCtrlLeft), 100, 96},
        {"118 widens to the limit", wparam(-120), 118, 120},
        {"119 widens to the limit", wparam(-120), 119, 120},
        {"120 stays", wparam(-120), 120, 120},
        {"62 narrows to the limit", wparam(120), 62, 60},
        {"61 narrows to the limit", wparam(120), 61, 60},
        {"60 stays", wparam(120), 60, 60},
        {"the most negative wParam", INT32_MIN, 100, 104},
        {"the largest wParam", INT32_MAX, 100, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewer::ViewState vs;
        vs.FieldOfView = c.before;
        // Nonzero values, so that a stray reset to 0 would show.
        vs.TourTick = 123;
        vs.RotX = 1.5f;
        vs.RotY = -2.5f;
        vs.ViewScale = 0.6f;
        CountingRedraws redraws(vs);
        viewer::wheel_zoom(vs, c.wparam, redraws);
        EXPECT_EQ(vs.FieldOfView, c.after);
        EXPECT_EQ(redraws.full, 1) << "one full redraw, also at a limit";
        EXPECT_EQ(redraws.quick, 0);
        EXPECT_EQ(redraws.fov_seen, c.after) << "the redraw comes after the change";
        EXPECT_EQ(vs.TourTick, 123) << "the wheel does not restart the tour";
        EXPECT_EQ(vs.RotX, 1.5f);
        EXPECT_EQ(vs.RotY, -2.5f);
        EXPECT_EQ(vs.ViewScale, 0.6f);
    }
}
