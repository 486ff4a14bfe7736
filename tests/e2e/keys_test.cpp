// The keyboard commands as the user sees them: the help card on the screen, the coloured lights, and the two
// key exits ending the process.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "harness.h"

using namespace e2e;

namespace {

const DWORD kWait = 15000;

bool topmost(HWND h) { return (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// A viewer started with "/s", shown, settled (its activate handler made it topmost) and in the foreground, so
// that the keys sent go to it.
struct Viewer {
    explicit Viewer(const std::string& exe = "morvalen.exe", const std::vector<std::string>& env = {})
        : p(exe, "/s", env), form(wait_window(p.pid(), saver_form, kWait)) {
        ready = form && wait_until([&] { return topmost(form) && GetForegroundWindow() == form; }, kWait);
    }
    Process p;
    HWND form;
    bool ready = false;
};

// The help card panel: the form's picture control that holds no others (the render surface holds the notices).
HWND help_card_of(HWND form) {
    for (HWND h : children_of(form))
        if (info(h).cls == L"MorvalenPicture" && children_of(h).empty()) return h;
    return nullptr;
}

const RECT kBand = {0, 40, 1024, 200};  // above the notice, which shows in the middle for the first seconds

std::array<double, 3> mean(const Image& img) {
    std::array<double, 3> m = {0, 0, 0};
    for (uint32_t c : img.px) {
        m[0] += c >> 16;
        m[1] += (c >> 8) & 0xFF;
        m[2] += c & 0xFF;
    }
    for (double& v : m) v /= static_cast<double>(img.px.size());
    return m;
}

}  // namespace

TEST(Keys, F1PutsTheHelpCardOnTheScreenAt187_239PixelForPixel) {
    Viewer v;
    ASSERT_TRUE(v.ready);
    HWND card = help_card_of(v.form);
    ASSERT_NE(card, nullptr);
    ASSERT_FALSE(IsWindowVisible(card));
    tap(VK_F1);
    ASSERT_TRUE(wait_until([&] { return IsWindowVisible(card) != FALSE; }, kWait));
    const RECT r = rect_in(card, v.form);
    EXPECT_EQ(r.left, 187);
    EXPECT_EQ(r.top, 239);
    EXPECT_EQ(r.right - r.left, 650);
    EXPECT_EQ(r.bottom - r.top, 290);

    // The card picture unscaled from inside the frame, which hides a strip at its right edge.
    const Image picture = load_asset("help_card.jpg");
    ASSERT_EQ(picture.width, 650);
    ASSERT_EQ(picture.height, 286);
    const RECT inner = client_on_screen(card);
    const int w = inner.right - inner.left, h = inner.bottom - inner.top;
    ASSERT_EQ(h, 286);
    ASSERT_GT(w, 600);
    int differing = w * h;
    EXPECT_TRUE(wait_until(
        [&] {
            differing = count_differences(grab_screen(inner), picture, 0, 0, w, h);
            return differing == 0;
        },
        5000))
        << differing << " pixels differ from the card picture";
    EXPECT_TRUE(v.p.running());
}

TEST(Keys, F4TurnsThePictureGreenF5RedAndF3BringsItBack) {
    Viewer v;
    ASSERT_TRUE(v.ready);
    Image original;
    ASSERT_TRUE(wait_until(
        [&] {
            original = grab_screen(kBand);
            const std::array<double, 3> m = mean(original);
            std::set<uint32_t> colours(original.px.begin(), original.px.end());
            return m[0] > 40 && m[1] > 40 && m[2] > 40 && colours.size() > 1000;
        },
        kWait))
        << "the photograph shows";
    const std::array<double, 3> before = mean(original);
    struct Case {
        WORD key;
        const char* name;
        int lit;  // the channel that keeps the photograph's own values; the others go dark
    };
    const Case cases[] = {{VK_F4, "F4 green", 1}, {VK_F5, "F5 red", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tap(c.key);
        std::array<double, 3> m = {};
        EXPECT_TRUE(wait_until(
            [&] {
                m = mean(grab_screen(kBand));
                for (int i = 0; i < 3; ++i)
                    if (i == c.lit ? std::fabs(m[i] - before[i]) > 0.5 : m[i] > 12) return false;
                return true;
            },
            5000))
            << "mean " << m[0] << " " << m[1] << " " << m[2] << ", before " << before[0] << " " << before[1] << " "
            << before[2];
    }
    tap(VK_F3);
    int differing = -1;
    EXPECT_TRUE(wait_until(
        [&] {
            differing = count_differences(grab_screen(kBand), original, 0, 0, original.width, original.height);
            return differing == 0;
        },
        5000))
        << differing << " pixels differ from the picture before the lights";
    EXPECT_TRUE(v.p.running());
}

// F10, and Esc once the card shows, end the process at once through the clean exit: exit code 0, the wheel's
// procedure put back, the cursor's display count back to 0. F1, F9, Esc shows the card again instead.
TEST(Keys, F10AndEscWithTheCardShownEndTheProcessThroughTheCleanExit) {
    struct Case {
        const char* name;
        std::vector<WORD> keys;
    };
    const Case cases[] = {
        {"F10", {VK_F10}},
        {"F1, F10", {VK_F1, VK_F10}},
        {"Esc, Esc", {VK_ESCAPE, VK_ESCAPE}},
        {"F1, F9, Esc, Esc", {VK_F1, VK_F9, VK_ESCAPE, VK_ESCAPE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeRun probe("keys-exit", "/s");
        HWND form = wait_window(probe.pid(), saver_form, kWait);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(wait_until([&] { return topmost(form) && GetForegroundWindow() == form; }, kWait));
        ProbeState running;
        ASSERT_TRUE(probe.state(running));
        ASSERT_EQ(running.Picture1_proc, running.WheelWindowProc) << "the wheel is hooked";
        for (size_t i = 0; i + 1 < c.keys.size(); ++i) {
            const bool card_before = running.Picture2.visible;
            tap(c.keys[i]);
            // Each key but the last changes the card; wait for it before the next.
            ASSERT_TRUE(wait_until([&] { return probe.state(running) && running.Picture2.visible != card_before; },
                                   kWait));
        }
        EXPECT_TRUE(probe.process().running());
        tap(c.keys.back());
        ASSERT_TRUE(probe.process().ends(kWait));
        const ProbeState end = probe.end_state();
        ASSERT_TRUE(end.form1);
        EXPECT_EQ(end.Picture1_proc, running.KeptWheelProc) << "the wheel's procedure is put back";
        EXPECT_EQ(probe.events(), std::vector<std::string>{"end cursor=0"});
    }
}
