// The saver left alone, as the screen shows it: the quality notice for its first five seconds, and a view
// that the tour keeps moving.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"

using namespace e2e;

namespace {

const DWORD kWait = 15000;

// The visible notice on the render surface; null when none shows.
HWND visible_notice(HWND form) {
    for (HWND surface : children_of(form))
        for (HWND child : children_of(surface)) {
            const RECT r = rect_in(child, nullptr);
            if (IsWindowVisible(child) && r.right - r.left == 610 && r.bottom - r.top == 80) return child;
        }
    return nullptr;
}

// Pixels of the screen area that differ from the nearer of the two notice pictures.
int off_the_notice(const RECT& inner) {
    static const Image pictures[] = {load_asset("notice_medium.jpg"), load_asset("notice_low.jpg")};
    const int w = inner.right - inner.left, h = inner.bottom - inner.top;
    const Image shown = grab_screen(inner);
    int best = w * h;
    for (const Image& pic : pictures) best = std::min(best, count_differences(shown, pic, 0, 0, w, h));
    return best;
}

}  // namespace

TEST(NoticeTimer, TheNoticeShowsThroughTheFirstSecondAndIsGoneAtSixWhileTheTourMovesTheViewOn) {
    Process saver("morvalen.exe", "/s");
    HWND form = wait_window(saver.pid(), saver_form, kWait);
    ASSERT_NE(form, nullptr);
    const DWORD shown_at = GetTickCount();
    auto since_shown = [&] { return GetTickCount() - shown_at; };

    // Found once the resize has centred it, as the screen shows it whole.
    HWND notice = nullptr;
    RECT inner = {};
    const bool seen_whole = wait_until(
        [&] {
            notice = visible_notice(form);
            if (!notice) return false;
            inner = client_on_screen(notice);
            return off_the_notice(inner) == 0;
        },
        5000);
    ASSERT_TRUE(seen_whole) << "the notice never showed whole";
    ASSERT_GT(inner.right - inner.left, 600);
    ASSERT_LT(since_shown(), 1000u) << "the start took too long for a look at the first second";
    // Watched to the end of the first second: whole on every look.
    int looks = 0, worst = 0;
    wait_until(
        [&] {
            ++looks;
            worst = std::max(worst, off_the_notice(inner));
            return since_shown() >= 1000;
        },
        2000);
    EXPECT_GE(since_shown(), 1000u);
    EXPECT_EQ(worst, 0) << "pixels off the notice in one of " << looks << " looks";
    EXPECT_TRUE(IsWindowVisible(notice));

    // Five seconds after the window was made the notice timer hides it: by six after the showing it is gone,
    // and the panorama shows where it was.
    const DWORD left = since_shown() < 6000 ? 6000 - since_shown() : 0;
    const int area = (inner.right - inner.left) * (inner.bottom - inner.top);
    EXPECT_TRUE(wait_until([&] { return !IsWindowVisible(notice) && off_the_notice(inner) > area / 2; }, left))
        << "still shown at " << since_shown() << " ms";
    EXPECT_EQ(visible_notice(form), nullptr) << "neither notice shows";

    // The tour runs on: the screen keeps changing.
    const RECT whole = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const Image before = grab_screen(whole);
    EXPECT_TRUE(wait_until(
        [&] {
            const Image now = grab_screen(whole);
            return count_differences(now, before, 0, 0, now.width, now.height) > now.width * now.height / 10;
        },
        3000))
        << "the view stood still";
    EXPECT_TRUE(saver.running());
}
