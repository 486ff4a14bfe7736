// Keys and mouse moves made through SendInput (tests/e2e/input.h) as a focused picture control's events see them.
#include <gtest/gtest.h>

#include "tests/e2e/input.h"
#include "tests/win/toolkit_support.h"

namespace {

// A shown form, in pixels, with one picture control that has the focus.
struct Stage {
    // Declaration order matters: form is initialised before pic, whose constructor takes it as its
    // parent.
    tt::RecordingForm& form = tt::new_form("Input");
    toolkit::PictureBox& pic = *new toolkit::PictureBox(form);

    Stage() {
        // The form's own place and size are given in twips, 15 to the pixel, while the picture's
        // below are in the form's scale, here pixels.
        form.scale_mode = toolkit::ScaleMode::Pixels;
        form.design_left = 100 * 15;
        form.design_top = 100 * 15;
        form.design_width = 400 * 15;
        form.design_height = 300 * 15;
        pic.design_left = 20;
        pic.design_top = 20;
        pic.design_width = 300;
        pic.design_height = 200;
        // Without a frame the client area is the full 300 x 200, so client pixels run from 0,0 to
        // 299,199.
        pic.border = toolkit::BorderStyle::None;
    }
    bool show() {
        form.Show();
        // Injected keys go to the foreground window's focus, so nothing may be typed before this
        // holds. False after five seconds lets the caller stop the test.
        if (!tt::pump_until([&] { return GetForegroundWindow() == form.hWnd(); }, 5000)) return false;
        pic.SetFocus();
        return GetFocus() == pic.hWnd();
    }
};

struct Key {
    int code, shift;
    bool operator==(const Key& o) const { return code == o.code && shift == o.shift; }
};

}  // namespace

TEST(Input, KeysTypedWithShiftAndCtrlAndHeldDownReachTheFocusedPictureWithTheirShiftState) {
    Stage s;
    std::vector<Key> seen;
    // Pressing Shift or Ctrl raises a KeyDown of its own; leaving those out keeps one entry for
    // each expected key.
    s.pic.KeyDown = [&](int16_t& code, int16_t shift) {
        if (code != VK_SHIFT && code != VK_CONTROL && code != VK_MENU) seen.push_back({code, shift});
    };
    ASSERT_TRUE(s.show());
    struct Case {
        const char* name;
        void (*type)();
        std::vector<Key> want;
    };
    // In the wanted shift state Shift counts 1 and Ctrl 2, so both give 3. A hold with three
    // repeats gives four entries: the press and its repeats.
    const Case cases[] = {
        {"plain", [] { e2e::tap('A'); }, {{'A', 0}}},
        {"Shift", [] { e2e::tap(VK_HOME, e2e::kShift); }, {{VK_HOME, 1}}},
        {"Ctrl", [] { e2e::tap(VK_LEFT, e2e::kCtrl); }, {{VK_LEFT, 2}}},
        {"Shift and Ctrl", [] { e2e::tap(VK_NEXT, e2e::kShift | e2e::kCtrl); }, {{VK_NEXT, 3}}},
        {"held, three repeats", [] { e2e::hold(VK_UP, 3); }, {{VK_UP, 0}, {VK_UP, 0}, {VK_UP, 0}, {VK_UP, 0}}},
        {"held with Ctrl", [] { e2e::hold(VK_PRIOR, 1, e2e::kCtrl); }, {{VK_PRIOR, 2}, {VK_PRIOR, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        c.type();
        // The result is not checked here: if keys are missing, the comparison after F12 shows
        // which.
        tt::pump_until([&] { return seen.size() >= c.want.size(); }, 3000);
        // And nothing more: a key typed after it is the next one seen.
        e2e::tap(VK_F12);
        // Has to be an ASSERT, since pop_back needs a non-empty list.
        ASSERT_TRUE(tt::pump_until([&] { return !seen.empty() && seen.back().code == VK_F12; }, 3000));
        seen.pop_back();
        EXPECT_EQ(seen, c.want);
    }
    // GetKeyState sets the high bit of a key that is down, which makes the value negative.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "every modifier released";
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST(Input, AbsoluteAndRelativeMouseMovesArriveInTheControlsOwnPixels) {
    Stage s;
    std::vector<POINT> seen;
    s.pic.MouseMove = [&](int16_t, int16_t, float x, float y) {
        seen.push_back({static_cast<LONG>(x), static_cast<LONG>(y)});
    };
    ASSERT_TRUE(s.show());
    // Stays in scope to the end of the test, because the relative moves below count on one unit
    // being one pixel.
    e2e::NoMouseAcceleration one_to_one;
    const POINT origin = tt::client_origin(s.pic.hWnd());
    // Looks at the latest position alone, so intermediate moves do no harm.
    auto moved_to = [&](LONG x, LONG y) {
        return tt::pump_until([&] { return !seen.empty() && seen.back().x == x && seen.back().y == y; }, 3000);
    };
    e2e::mouse_to(origin.x + 10, origin.y + 20);
    EXPECT_TRUE(moved_to(10, 20));
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, origin.x + 10);
    EXPECT_EQ(cursor.y, origin.y + 20);
    struct Case {
        int dx, dy;
    };
    // The expected place adds up over the moves: 10,20 goes to 11,20, then 11,21, 10,20, 15,23,
    // 55,48 and 25,108, all inside the picture.
    LONG x = 10, y = 20;
    for (const Case& c : {Case{1, 0}, Case{0, 1}, Case{-1, -1}, Case{5, 3}, Case{40, 25}, Case{-30, 60}}) {
        SCOPED_TRACE(testing::Message() << "by " << c.dx << "," << c.dy);
        e2e::mouse_by(c.dx, c.dy);
        x += c.dx;
        y += c.dy;
        EXPECT_TRUE(moved_to(x, y)) << "last seen " << (seen.empty() ? -1 : seen.back().x) << ","
                                    << (seen.empty() ? -1 : seen.back().y);
    }
    // Receives the two thresholds and the acceleration setting; all three are zero while moves are
    // unscaled.
    int before[3] = {};
    SystemParametersInfoW(SPI_GETMOUSE, 0, before, 0);
    EXPECT_EQ(before[0] + before[1] + before[2], 0);
    // The first and last pixel of the client area, then its middle.
    for (const POINT& p : {POINT{0, 0}, POINT{299, 199}, POINT{150, 100}}) {
        e2e::mouse_to(origin.x + p.x, origin.y + p.y);
        EXPECT_TRUE(moved_to(p.x, p.y)) << p.x << "," << p.y;
    }
}
