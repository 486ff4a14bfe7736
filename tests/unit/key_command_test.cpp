// The keyboard commands over ViewState, with their effects recorded in order. Expected singles are written as
// exact bit patterns: the Windows tests run this same file, so both builds must agree to the last bit.
#include "viewer/keys.h"

#include <gtest/gtest.h>

#include "tests/unit/step_recorder.h"

namespace {

using steps::bits;
using steps::Calls;
using steps::Recorder;
using viewer::ViewState;

// The starting point from which the expected tables are worked out: another scale or field of view
// here would invalidate the bit patterns and step counts below.
ViewState shown_state() {
    ViewState vs;
    vs.ViewScale = 0.6f;
    vs.FieldOfView = 100;
    vs.Eye = {0, 0, 18};
    return vs;
}

void press(ViewState& vs, Recorder& r, int16_t key) { viewer::key_command(vs, key, r); }

// The codes with a command: 112 to 121 are F1 to F10, 27 is Esc, and 33 to 40 are the paging keys,
// End, Home and the arrows. A key that gains a command belongs here and must leave the unbound
// list further down.
const int16_t kBoundKeys[] = {112, 27, 113, 120, 121, 36, 35, 34, 33, 40, 38, 39, 37, 115, 116, 117, 118, 119, 114};

}  // namespace

TEST(KeyCommand, PageDownFrom100StopsAt120AndRedrawsInFullEveryTime) {
    ViewState vs = shown_state();
    Recorder r;
    // Each press adds 3 until 118 + 3 = 121 is cut to 120. The two further presses at the limit
    // must still redraw.
    const int32_t want[] = {103, 106, 109, 112, 115, 118, 120, 120, 120};
    for (int32_t fov : want) {
        // Clearing before each press makes the comparison below prove exactly one redraw per
        // press, not just one somewhere in the run.
        r.calls.clear();
        press(vs, r, viewer::kKeyPageDown);
        EXPECT_EQ(vs.FieldOfView, fov);
        EXPECT_EQ(r.calls, Calls{"FullRedraw"});
    }
}

TEST(KeyCommand, PageUpFrom100StopsAt60AndRedrawsInFullEveryTime) {
    ViewState vs = shown_state();
    Recorder r;
    for (int press_no = 1; press_no <= 15; ++press_no) {
        r.calls.clear();
        press(vs, r, viewer::kKeyPageUp);
        // Press 13 reaches 100 - 39 = 61; press 14 would give 58 and is held at 60, where press 15
        // stays.
        EXPECT_EQ(vs.FieldOfView, press_no <= 13 ? 100 - 3 * press_no : 60) << "press " << press_no;
        EXPECT_EQ(r.calls, Calls{"FullRedraw"});
    }
}

TEST(KeyCommand, HomeFrom06GrowsByATenthInDoubleUntilTheSingleNearest999999) {
    // Each product formed in double from the stored single, rounded once; the 30th (about 10.4696) is cut.
    const float want[] = {
        0x1.51eb86p-1f, 0x1.73b646p-1f, 0x1.98e21ap-1f, 0x1.c1c584p-1f, 0x1.eebfaap-1f, 0x1.101c9ep+0f,
        0x1.2b52aep+0f, 0x1.494158p+0f, 0x1.6a2e48p+0f, 0x1.8e661cp+0f, 0x1.b63d1ep+0f, 0x1.e21008p+0f,
        0x1.09226ap+1f, 0x1.23a5dcp+1f, 0x1.40d00cp+1f, 0x1.60e4dap+1f, 0x1.842ef0p+1f, 0x1.ab006ep+1f,
        0x1.d5b3acp+1f, 0x1.025604p+2f, 0x1.1c2b6ap+2f, 0x1.389628p+2f, 0x1.57d860p+2f, 0x1.7a3ad0p+2f,
        0x1.a00d7ep+2f, 0x1.c9a872p+2f, 0x1.f76c7ep+2f, 0x1.14e212p+3f, 0x1.309248p+3f, 0x1.3fffecp+3f,
        0x1.3fffecp+3f,
    };
    ViewState vs = shown_state();
    Recorder r;
    // The table ends with the limit twice, so the last round presses Home when the scale can grow
    // no further.
    for (size_t i = 0; i < std::size(want); ++i) {
        r.calls.clear();
        press(vs, r, viewer::kKeyHome);
        // Bits are compared because a product formed in single precision could differ in the last
        // place alone, which a tolerance would let through.
        EXPECT_EQ(bits(vs.ViewScale), bits(want[i])) << "press " << i + 1 << ": " << vs.ViewScale;
        EXPECT_EQ(r.calls, Calls{"QuickRedraw"});
    }
    EXPECT_NEAR(want[28], 9.51786, 1e-5);
    EXPECT_EQ(bits(want[29]), bits(9.99999f));
    // Home changes the scale and leaves the field of view to the paging keys.
    EXPECT_EQ(vs.FieldOfView, 100);
}

TEST(KeyCommand, EndFrom06ShrinksByATenthAndReaches000321OnThe50thPress) {
    // Each press takes a tenth off the stored single: 0.6 becomes 0.54, then 0.486. The rounding
    // of one press carries into the next, so the entries can't be worked out from a power of 0.9.
    const float want[] = {
        0x1.147ae2p-1f, 0x1.f1a9fep-2f, 0x1.bfe5ccp-2f, 0x1.931b9ep-2f, 0x1.6acc0ep-2f, 0x1.468474p-2f,
        0x1.25dd9cp-2f, 0x1.087aa6p-2f, 0x1.dc0ff8p-3f, 0x1.ac74c6p-3f, 0x1.819c4cp-3f, 0x1.5b0caap-3f,
        0x1.385832p-3f, 0x1.191c2cp-3f, 0x1.f9ff82p-4f, 0x1.c765f4p-4f, 0x1.99dbc2p-4f, 0x1.70df62p-4f,
        0x1.4bfc3ep-4f, 0x1.2ac96cp-4f, 0x1.0ce87ap-4f, 0x1.e408dcp-5f, 0x1.b3a192p-5f, 0x1.88116ap-5f,
        0x1.60dc78p-5f, 0x1.3d9338p-5f, 0x1.1dd14cp-5f, 0x1.013c5ep-5f, 0x1.cf0642p-6f, 0x1.a0b8d4p-6f,
        0x1.770cbep-6f, 0x1.518b78p-6f, 0x1.2fca52p-6f, 0x1.11694ap-6f, 0x1.ec23ecp-7f, 0x1.baed22p-7f,
        0x1.8ea238p-7f, 0x1.66c532p-7f, 0x1.42e4acp-7f, 0x1.229a9ap-7f, 0x1.058b24p-7f, 0x1.d6c740p-8f,
        0x1.a7b354p-8f, 0x1.7d5498p-8f, 0x1.573288p-8f, 0x1.34e0aep-8f, 0x1.15fd6ap-8f, 0x1.f461bep-9f,
        0x1.c257f8p-9f, 0x1.a4bdbap-9f, 0x1.a4bdbap-9f,
    };
    ViewState vs = shown_state();
    Recorder r;
    for (size_t i = 0; i < std::size(want); ++i) {
        r.calls.clear();
        press(vs, r, viewer::kKeyEnd);
        EXPECT_EQ(bits(vs.ViewScale), bits(want[i])) << "press " << i + 1 << ": " << vs.ViewScale;
        EXPECT_EQ(r.calls, Calls{"QuickRedraw"});
    }
    // Press 49 leaves about 0.003436. A tenth less would be about 0.003092, below the limit, so
    // press 50 stores 0.00321 instead.
    EXPECT_GT(want[48], 0.00321f) << "the 49th press is still above the limit";
    EXPECT_EQ(bits(want[49]), bits(0.00321f));
}

TEST(KeyCommand, F2SetsTheWidestViewAndHomeThenScalesFromTheSmallestScale) {
    ViewState vs = shown_state();
    // Scale and field of view start away from what F2 sets, so both checks can fail if F2 leaves
    // one of them alone.
    vs.ViewScale = 5;
    vs.FieldOfView = 70;
    Recorder r;
    press(vs, r, viewer::kKeyF2);
    EXPECT_EQ(vs.FieldOfView, 120);
    EXPECT_EQ(bits(vs.ViewScale), bits(0.00321f));
    EXPECT_EQ(r.calls, Calls{"FullRedraw"});
    r.calls.clear();
    press(vs, r, viewer::kKeyHome);
    // 0.00321 times 1.1, again formed in double and rounded once, so the smallest scale is no dead
    // end for Home.
    EXPECT_EQ(bits(vs.ViewScale), bits(0x1.ced0b4p-9f)) << vs.ViewScale;  // about 0.003531
    EXPECT_NEAR(vs.ViewScale, 0.003531, 1e-7);
    EXPECT_EQ(vs.FieldOfView, 120);
    EXPECT_EQ(r.calls, Calls{"QuickRedraw"});
}

TEST(KeyCommand, ArrowsTurnByOneDegreeInDoubleStoredAsSingle) {
    struct Case {
        int16_t key;
        float rot_x, rot_y;          // before
        float want_rot_x, want_rot_y;
    };
    // Down and Up change RotX, Right and Left change RotY, and the other angle must keep its
    // value, such as the 7 in the second Up case. Starting from 0.1 or -0.3 shows the rounding to
    // single, since neither has an exact binary form.
    const Case cases[] = {
        {viewer::kKeyDown, 0, 0, 1, 0},
        {viewer::kKeyUp, 0, 0, -1, 0},
        {viewer::kKeyRight, 0, 0, 0, 1},
        {viewer::kKeyLeft, 0, 0, 0, -1},
        {viewer::kKeyRight, 0, 0.1f, 0, 0x1.19999ap+0f},
        {viewer::kKeyUp, -0.3f, 7, -0x1.4cccccp+0f, 7},
        {viewer::kKeyDown, 359.5f, 0, 360.5f, 0},   // no wrapping
        {viewer::kKeyLeft, 0, -725.25f, 0, -726.25f},
        {viewer::kKeyRight, 0, 16777216.0f, 0, 16777216.0f},  // 2^24 + 1 rounds back to 2^24
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " from (" << c.rot_x << ", " << c.rot_y << ")");
        ViewState vs = shown_state();
        vs.RotX = c.rot_x;
        vs.RotY = c.rot_y;
        Recorder r;
        press(vs, r, c.key);
        EXPECT_EQ(bits(vs.RotX), bits(c.want_rot_x));
        EXPECT_EQ(bits(vs.RotY), bits(c.want_rot_y));
        EXPECT_EQ(bits(vs.RotZ), bits(0.0f));
        EXPECT_EQ(bits(vs.ViewScale), bits(0.6f));
        EXPECT_EQ(r.calls, Calls{"QuickRedraw"});
    }
}

TEST(KeyCommand, EveryKeyRestartsTheTourAndAKeyWithoutACommandDoesNothingElse) {
    for (int16_t key : kBoundKeys) {
        ViewState vs = shown_state();
        // The tick must not be 0 beforehand, or the check after the press would prove nothing.
        vs.TourTick = 2000;
        Recorder r;
        press(vs, r, key);
        EXPECT_EQ(vs.TourTick, 0) << "key " << key;
        EXPECT_FALSE(r.calls.empty()) << "key " << key;
    }
    // Letters, Enter, Space, F11, F12, the modifiers themselves, and codes outside the keyboard's.
    const int16_t unbound[] = {'A', 'Z', '1', 13, 32, 122, 123, 16, 17, 18, 9, 45, 46, 0, -1, 255, 32767, -32768};
    for (int16_t key : unbound) {
        ViewState vs = shown_state();
        vs.RotX = 3;
        vs.RotY = -4;
        vs.TourTick = 1234;
        Recorder r;
        // With the card shown, a stray key that hid it or took the path of a second Esc would
        // leave an entry in the calls.
        r.card_visible = true;
        press(vs, r, key);
        SCOPED_TRACE(testing::Message() << "key " << key);
        EXPECT_EQ(vs.TourTick, 0);
        EXPECT_TRUE(r.calls.empty()) << "no redraw, no effect";
        EXPECT_EQ(vs.RotX, 3);
        EXPECT_EQ(vs.RotY, -4);
        EXPECT_EQ(vs.ViewScale, 0.6f);
        EXPECT_EQ(vs.FieldOfView, 100);
    }
}

TEST(KeyCommand, HelpCardIsPlacedFromTheClientSizeThenShownWithoutARedraw) {
    struct Case {
        double w, h;
        const char* left;
        const char* top;
    };
    // The card is 650 by 290 and centred: (1024 - 650) / 2 = 187 and (768 - 290) / 2 = 239. Halves
    // are kept, as in 75.5, and a client area smaller than the card gives negative positions that
    // are not raised to 0.
    const Case cases[] = {
        {1024, 768, "left 187", "top 239"},
        {1280, 1024, "left 315", "top 367"},
        {600, 400, "left -25", "top 55"},   // narrower than the card: the window's edge cuts it
        {801, 601, "left 75.5", "top 155.5"},
        {0, 0, "left -325", "top -145"},
    };
    // While the card is hidden, Esc does the same as F1.
    for (int16_t key : {viewer::kKeyF1, viewer::kKeyEsc}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "key " << key << " at " << c.w << "x" << c.h);
            ViewState vs = shown_state();
            const ViewState before = vs;
            Recorder r;
            r.width = c.w;
            r.height = c.h;
            press(vs, r, key);
            // The whole list is compared in order: the card gets its place and size before it is
            // shown, and a redraw at any point would make the lists differ.
            EXPECT_EQ(r.calls, (Calls{c.left, c.top, "width 650", "height 290", "show"}));
            EXPECT_EQ(vs.FieldOfView, before.FieldOfView);
            EXPECT_EQ(vs.ViewScale, before.ViewScale);
        }
    }
}

TEST(KeyCommand, HelpCardAndExitSequences) {
    struct Case {
        const char* name;
        std::vector<int16_t> keys;
        Calls want;
        bool card_after;
    };
    // These positions belong to a client area of 1024 by 768, which the cases below take from the
    // recorder's starting size.
    const Calls place = {"left 187", "top 239", "width 650", "height 290", "show"};
    // The first list is taken by value, so place stays as it is and can be used again in the next
    // case.
    auto then = [](Calls a, const Calls& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // What Esc does depends on the card: hidden, it shows it; shown, it ends the program. F9 in
    // between therefore makes Esc show the card again. F10 ends the program in either state, and
    // ending does not hide the card.
    const Case cases[] = {
        {"Esc, Esc: shows, then ends", {27, 27}, then(place, {"CleanExit"}), true},
        {"F1, F9, Esc: shows again instead of ending", {112, 120, 27}, then(then(place, {"hide"}), place), true},
        {"F1 while shown places it again", {112, 112}, then(place, place), true},
        {"F9 while hidden", {120}, {"hide"}, false},
        {"F10 with the card hidden", {121}, {"CleanExit"}, false},
        {"F10 with the card shown", {112, 121}, then(place, {"CleanExit"}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewState vs = shown_state();
        Recorder r;
        // One state and one recorder serve the whole sequence, because a later key has to see the
        // card as the earlier one left it.
        for (int16_t k : c.keys) press(vs, r, k);
        EXPECT_EQ(r.calls, c.want);
        EXPECT_EQ(r.card_visible, c.card_after);
    }
}

TEST(KeyCommand, LightingKeysRunTheirPresetThenOtocAndPohledWithNoPaintAfter) {
    for (int16_t key : {viewer::kKeyF3, viewer::kKeyF4, viewer::kKeyF5, viewer::kKeyF6, viewer::kKeyF7, viewer::kKeyF8}) {
        SCOPED_TRACE(testing::Message() << "key " << key);
        ViewState vs = shown_state();
        vs.RotY = 12;
        const ViewState before = vs;
        Recorder r;
        press(vs, r, key);
        // The light is set before the two view steps run, and neither redraw command may follow
        // them.
        EXPECT_EQ(r.calls, (Calls{"gl", "otoc", "Pohled"}));
        ASSERT_EQ(r.gl_runs.size(), 1u);
        // Both sides come from lighting_preset, so this proves that the right preset is handed
        // over, not what is in it.
        EXPECT_EQ(r.gl_runs[0], viewer::lighting_preset(key));
        // Two empty lists would compare equal above, so an unknown key needs this check to be
        // noticed.
        EXPECT_FALSE(r.gl_runs[0].empty());
        EXPECT_EQ(vs.RotY, before.RotY);
        EXPECT_EQ(vs.FieldOfView, before.FieldOfView);
    }
}
