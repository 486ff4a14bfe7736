// The saver left alone, read from the probe's state and seen on the screen: the tour's zoom around tick 270
// and its turns from tick 300 on; and three wheel notches before the tour's first zoom.
#include <gtest/gtest.h>

#include <cmath>

#include "harness.h"

using namespace e2e;

namespace {

const DWORD kWait = 15000;

// The saver with the probe, shown, topmost and in front, its thread through its start-up messages.
struct Viewer {
    explicit Viewer(const std::string& name) : probe(name, "/s") {
        form = wait_window(probe.pid(), saver_form, kWait);
        settled = form &&
                  wait_until([&] {
                      return (GetWindowLongW(form, GWL_EXSTYLE) & WS_EX_TOPMOST) && GetForegroundWindow() == form;
                  }, kWait) &&
                  probe.sync();
    }
    ProbeRun probe;
    HWND form = nullptr;
    bool settled = false;
};

std::vector<RECT> shown_notices(const ProbeState& s) {
    std::vector<RECT> out;
    for (const ControlState* c : {&s.Foto_Orta_Mesaj, &s.Foto_Dusuk_Mesaj})
        if (c->visible) out.push_back(c->rect);
    return out;
}

// The screen captured between two reads of the state that both fall within the tour ticks [from, to], at
// most max_ticks apart, so that the view it shows is known. False when the tour passes the range first.
struct Capture {
    ProbeState before, after;
    Image screen;
};
bool capture_within(ProbeRun& probe, int from, int to, int max_ticks, Capture& out) {
    const RECT whole = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const DWORD end = GetTickCount() + kWait;
    while (GetTickCount() < end) {
        if (!probe.state(out.before) || out.before.TourTick > to) return false;
        if (out.before.TourTick < from) continue;
        out.screen = grab_screen(whole);
        if (!probe.state(out.after)) return false;
        if (out.after.TourTick <= to && out.after.TourTick - out.before.TourTick <= max_ticks) return true;
    }
    return false;
}

}  // namespace

// From load (field of view 100): ticks 250 to 269 widen the view to 120, which it keeps to tick 274; from
// tick 300 it turns about y by 0.2 degree a tick, at 94 after the zoom back in.
TEST(Tour, LeftAloneTheViewWidensByTwentyDegreesAroundTick270AndTurnsFromTick300) {
    Viewer v("tour");
    ASSERT_TRUE(v.settled);
    ProbeState s;
    ASSERT_TRUE(v.probe.state(s));
    ASSERT_LT(s.TourTick, 250) << "the start took too long to see the tour begin";
    EXPECT_EQ(s.FieldOfView, 100);

    Capture wide;
    ASSERT_TRUE(capture_within(v.probe, 269, 274, 5, wide)) << "no look at the widest view";
    EXPECT_EQ(wide.before.FieldOfView, 120);
    EXPECT_EQ(wide.after.FieldOfView, 120);
    EXPECT_EQ(wide.after.RotX, 0);
    EXPECT_EQ(wide.after.RotY, 0);
    const std::vector<RECT> notices = shown_notices(wide.after);
    EXPECT_TRUE(shows_view(wide.screen, view_of(wide.after), notices));
    EXPECT_FALSE(shows_view(wide.screen, start_view(), notices)) << "the screen still shows the start view";

    Capture turned;
    ASSERT_TRUE(capture_within(v.probe, 320, 590, 2, turned)) << "no look at the first turns";
    for (const ProbeState* t : {&turned.before, &turned.after}) {
        EXPECT_EQ(t->FieldOfView, 94);
        EXPECT_EQ(t->RotX, 0);
        EXPECT_NEAR(t->RotY, -0.2 * (t->TourTick - 299), 0.01) << "at tick " << t->TourTick;
    }
    View seen = view_of(turned.after);
    seen.rot_y = (turned.before.RotY + turned.after.RotY) / 2;  // the capture lies between the two reads
    const std::vector<RECT> notices_now = shown_notices(turned.after);
    EXPECT_TRUE(shows_view(turned.screen, seen, notices_now));
    View unturned = seen;
    unturned.rot_y = 0;
    EXPECT_FALSE(shows_view(turned.screen, unturned, notices_now)) << "the view did not turn";
    EXPECT_TRUE(v.probe.process().running());
}

// The wheel zooms without restarting the tour's count: three notches toward the user right after the showing,
// before the tour's first zoom, take the view from 100 to 112.
TEST(Tour, ThreeWheelNotchesTowardTheUserBeforeTheTourZoomsGive112AndTheCountGoesOn) {
    Viewer v("tour-wheel");
    ASSERT_TRUE(v.settled);
    ProbeState before;
    ASSERT_TRUE(v.probe.state(before));
    ASSERT_EQ(before.FieldOfView, 100);
    ASSERT_LT(before.TourTick, 150) << "the start took too long for a look before the tour's zoom";
    wheel_notches(-3);
    ProbeState s;
    ASSERT_TRUE(wait_until([&] { return v.probe.state(s) && s.FieldOfView != 100 && s.FieldOfView >= 112; }, 3000))
        << "field of view " << s.FieldOfView;
    ASSERT_TRUE(v.probe.sync());
    ASSERT_TRUE(v.probe.state(s));
    ASSERT_LT(s.TourTick, 250) << "the tour's zoom began before the check";
    EXPECT_EQ(s.FieldOfView, 112);
    EXPECT_GT(s.TourTick, before.TourTick) << "the count went on";
    EXPECT_EQ(s.RotX, 0);
    EXPECT_EQ(s.RotY, 0);
    const Image screen = settled_screen();
    ASSERT_GT(screen.width, 0);
    ProbeState after;
    ASSERT_TRUE(v.probe.state(after));
    ASSERT_LT(after.TourTick, 250) << "the tour's zoom began during the capture";
    EXPECT_TRUE(shows_view(screen, view_of(s), shown_notices(s)));
}
