// The saver on a denser screen: 120 pixels per inch, as the prefix's HKCU "Control Panel\Desktop"
// LogPixels sets it for every program started after the change.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"

using namespace e2e;

namespace {

const DWORD kWait = 15000;
const wchar_t kDesktopKey[] = L"Control Panel\\Desktop";

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// This test program sees the real pixels too: without it, a window of the saver would be reported to it
// in a 96-dpi virtual screen's coordinates.
// (The call is looked up: the build's headers target a Windows version older than it.)
bool make_dpi_aware() {
    using Fn = BOOL(WINAPI*)();
    auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"),
                                                                            "SetProcessDPIAware")));
    return fn && fn();
}
const bool kAware = make_dpi_aware();

const char kChildFlag[] = "MORVALEN_DENSITY_CHILD";

bool is_child() { return GetEnvironmentVariableA(kChildFlag, nullptr, 0) > 0; }

// Sets LogPixels for the programs this test starts and puts back what was there (or nothing) at the
// end of the test, whether it passed or not.
class ScreenDensity : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kAware);
        if (is_child()) return;  // the parent holds the setting
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                                  nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
        DWORD size = sizeof saved_;
        had_value_ = RegQueryValueExW(key_, L"LogPixels", nullptr, &saved_type_, reinterpret_cast<BYTE*>(&saved_),
                                      &size) == ERROR_SUCCESS;
        const DWORD dpi = 120;
        ASSERT_EQ(RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        if (!key_) return;
        if (had_value_)
            RegSetValueExW(key_, L"LogPixels", 0, saved_type_, reinterpret_cast<const BYTE*>(&saved_), sizeof saved_);
        else
            RegDeleteValueW(key_, L"LogPixels");
        RegCloseKey(key_);
    }

    // A program reads the density when it starts, and this one started before the change: it would see
    // the saver's windows mapped into 96-dpi coordinates. So a test that measures the saver's windows runs
    // its body in a fresh copy of this program started at 120 dpi. True in that copy; in the first, runs
    // the copy, checks that it passed and answers false.
    bool in_a_copy_at_120_dpi() {
        if (is_child()) return true;
        const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string("--gtest_filter=") + t->test_suite_name() + "." + t->name();
        char self[MAX_PATH];
        const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
        const std::string name = std::string(self, n).substr(std::string(self, n).find_last_of("\\/") + 1);
        const std::string report = probe_out_path("density-copy");  // a fresh path; gtest writes its report there
        Process copy(name, filter + " --gtest_output=xml:" + report, {std::string(kChildFlag) + "=1"});
        EXPECT_NE(copy.pid(), 0u) << "the copy started";
        EXPECT_TRUE(copy.wait_exit(60000)) << "the copy ended";
        EXPECT_EQ(copy.exit_code(), 0u) << "the copy's checks passed (its output is above)";
        const std::string xml = read_file(report);
        EXPECT_NE(xml.find("tests=\"1\" failures=\"0\""), std::string::npos) << "the copy ran the one test:\n" << xml;
        return false;
    }

private:
    HKEY key_ = nullptr;
    bool had_value_ = false;
    DWORD saved_type_ = REG_DWORD;
    DWORD saved_ = 0;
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
    if (!in_a_copy_at_120_dpi()) return;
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
    if (!in_a_copy_at_120_dpi()) return;
    Process p("morvalen.exe", "/s");
    ASSERT_NE(p.pid(), 0u) << "started";
    HWND form = wait_window(p.pid(), saver_form, kWait);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(wait_until([&] { return (GetWindowLongW(form, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }, kWait));
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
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
