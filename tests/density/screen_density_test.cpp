// The saver on a denser screen: 120 pixels per inch, as the prefix's HKCU "Control Panel\Desktop"
// LogPixels sets it for a Wine session.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/harness.h"

using namespace e2e;

namespace {

const DWORD kWait = 15000;

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// This test program sees the real pixels too: without it, the saver's windows would be reported to it
// in the coordinates of a 96-dpi virtual screen.
// (The call is looked up: the build's headers target a Windows version older than it.)
bool make_dpi_aware() {
    using Fn = BOOL(WINAPI*)();
    auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"),
                                                                            "SetProcessDPIAware")));
    return fn && fn();
}
const bool kAware = make_dpi_aware();

// A Wine session takes its screen density from LogPixels when its first program that uses the screen
// starts, and keeps it: a program started at 120 dpi in a session begun at 96 sees a virtual screen 1280
// pixels wide. So these tests run in a session of their own that scripts/test starts with LogPixels at 120 and
// sets back afterwards; run in any other session they fail here instead of checking the wrong thing.
class ScreenDensity : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kAware);
        HDC dc = GetDC(nullptr);
        const int dpi_x = GetDeviceCaps(dc, LOGPIXELSX), dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(nullptr, dc);
        ASSERT_EQ(dpi_x, 120) << "not a 120-dpi session";
        ASSERT_EQ(dpi_y, 120);
        ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
        ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    }
};

}  // namespace

TEST_F(ScreenDensity, TwelveTwipsPerPixelAreRecordedInEveryMode) {
    struct Case {
        const char* args;
        bool shows_a_form;  // then a close request ends it
    };
    const Case cases[] = {{"/s", true}, {"", true}, {"/c", true}, {"/p 0", false}, {"/a", false}, {"/x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("args [") + c.args + "]");
        const std::string out = probe_out_path("density");
        Process p("morvalen_probe.exe", c.args, {"MORVALEN_PROBE_OUT=" + out, "MORVALEN_PROBE_TWIPS=1"});
        ASSERT_NE(p.pid(), 0u) << "started";
        if (c.shows_a_form) {
            HWND form = wait_window(p.pid(), saver_form, kWait);
            ASSERT_NE(form, nullptr);
            PostMessageW(form, WM_CLOSE, 0, 0);
        }
        ASSERT_TRUE(p.wait_exit(kWait));
        EXPECT_EQ(p.exit_code(), 0u);
        const std::string notes = read_file(out);
        EXPECT_NE(notes.find("twips x=12 y=12\n"), std::string::npos) << notes;
    }
}

// 9750 x 3615 twips of client area are 812.5 x 301.25 pixels: the toolkit takes each to the nearest
// pixel, a half away from zero, so 813 x 301. The control of 9735 x 3615 twips is 811 x 301 pixels and
// holds the whole card, with its background to the right of it and below it.
TEST_F(ScreenDensity, SettingsWindowShowsTheWholeHelpCardInItsControlOf811By301Pixels) {
    const Image card = load_asset("help_card.jpg");
    ASSERT_EQ(card.width, 650);
    ASSERT_EQ(card.height, 286);
    Process p("morvalen.exe", "/c");
    ASSERT_NE(p.pid(), 0u) << "started";
    HWND form = wait_window(p.pid(), saver_form, kWait);
    ASSERT_NE(form, nullptr);
    const RECT client = client_on_screen(form);
    EXPECT_EQ(width(client), 813);
    EXPECT_EQ(height(client), 301);
    std::vector<HWND> kids = children_of(form);
    ASSERT_EQ(kids.size(), 1u);
    const RECT outer = rect_in(kids[0], form);
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 0);
    EXPECT_EQ(width(outer), 811);
    EXPECT_EQ(height(outer), 301);
    const RECT inner = client_on_screen(kids[0]);
    ASSERT_EQ(width(inner), 807);
    ASSERT_EQ(height(inner), 297);

    // Every row of the card, unscaled from the inner corner (a stretched 96-dpi picture would show 241 of
    // them, blurred), then the window colour beside it and below it.
    int differ = 0;
    EXPECT_TRUE(wait_until(
        [&] {
            differ = count_differences(grab_screen(inner), card, 0, 0, card.width, card.height);
            return differ == 0;
        },
        5000))
        << differ << " pixels differ from the help card";
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const uint32_t back = (GetRValue(window) << 16) | (GetGValue(window) << 8) | GetBValue(window);
    const Image all = grab_screen(inner);
    int not_back = 0;
    for (int y = 0; y < all.height; ++y)
        for (int x = 0; x < all.width; ++x)
            if ((x >= card.width || y >= card.height) && all.at(x, y) != back) ++not_back;
    EXPECT_EQ(not_back, 0) << "the control's background around the card";

    PostMessageW(form, WM_CLOSE, 0, 0);
    ASSERT_TRUE(p.wait_exit(kWait));
    EXPECT_EQ(p.exit_code(), 0u);
}

TEST_F(ScreenDensity, ViewerCoversTheRealScreenExactly) {
    Process p("morvalen.exe", "/s");
    ASSERT_NE(p.pid(), 0u) << "started";
    HWND form = wait_window(p.pid(), saver_form, kWait);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(wait_until([&] { return (GetWindowLongW(form, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }, kWait));
    const RECT screen = {0, 0, 1024, 768};
    const RECT outer = info(form).rect;
    const RECT client = client_on_screen(form);
    EXPECT_TRUE(EqualRect(&outer, &screen)) << outer.right << "x" << outer.bottom;
    EXPECT_TRUE(EqualRect(&client, &screen)) << client.right << "x" << client.bottom;
    // The render surface fills it, and the notice on it is drawn pixel for pixel: the platform does not
    // stretch the window's picture.
    HWND pic1 = nullptr;
    for (HWND h : children_of(form))
        if (info(h).cls == L"MorvalenPicture" && !children_of(h).empty()) pic1 = h;
    ASSERT_NE(pic1, nullptr);
    const RECT surface = client_on_screen(pic1);
    EXPECT_TRUE(EqualRect(&surface, &screen));
    HWND notice = nullptr;
    for (HWND h : children_of(pic1))
        if (IsWindowVisible(h) && width(info(h).rect) == 610 && height(info(h).rect) == 80) notice = h;
    ASSERT_NE(notice, nullptr) << "one quality notice shows";
    const RECT place = rect_in(notice, pic1);
    EXPECT_EQ(place.left, 207);
    EXPECT_EQ(place.top, 344);
    const RECT at = client_on_screen(notice);
    const Image pictures[] = {load_asset("notice_medium.jpg"), load_asset("notice_low.jpg")};
    int best = 0;
    EXPECT_TRUE(wait_until(
        [&] {
            const Image shown = grab_screen(at);
            best = width(at) * height(at);
            for (const Image& pic : pictures)
                best = std::min(best, count_differences(shown, pic, 0, 0, width(at), height(at)));
            return best == 0;
        },
        5000))
        << best << " pixels differ from the nearer of the two notice pictures";

    PostMessageW(form, WM_CLOSE, 0, 0);
    ASSERT_TRUE(p.wait_exit(kWait));
    EXPECT_EQ(p.exit_code(), 0u);
}
