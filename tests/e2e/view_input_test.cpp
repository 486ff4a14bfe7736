// Keys and the mouse turning and zooming the view, checked against the program's state and against the view
// that the photograph predicts on the screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "harness.h"

using namespace e2e;

namespace {

const DWORD kWait = 15000;

bool topmost(HWND h) { return (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The viewer with the probe, shown, settled and in the foreground, so that the input sent goes to it.
struct ProbedViewer {
    explicit ProbedViewer(const std::string& name) : probe(name, "/s") {
        form = wait_window(probe.pid(), saver_form, kWait);
        ready = form && wait_until([&] { return topmost(form) && GetForegroundWindow() == form; }, kWait);
    }
    ProbeRun probe;
    HWND form = nullptr;
    bool ready = false;
};

std::vector<RECT> visible_notices(const ProbeState& s) {
    std::vector<RECT> out;
    for (const ControlState* c : {&s.Foto_Orta_Mesaj, &s.Foto_Dusuk_Mesaj})
        if (c->visible) out.push_back(c->rect);
    return out;
}

std::pair<int, int> cursor_point(const ProbeState& s) {
    return {std::stoi(s.words.at("CursorPoint.x")), std::stoi(s.words.at("CursorPoint.y"))};
}

bool cursor_at(int x, int y) {
    POINT p = {-1, -1};
    GetCursorPos(&p);
    return p.x == x && p.y == y;
}

}  // namespace

TEST(ViewInput, PageDownSevenTimesAndRightTenTimesShowTheWidestViewTurnedTenDegrees) {
    ProbedViewer v("view-keys");
    ASSERT_TRUE(v.ready);
    ProbeState s;
    ASSERT_TRUE(v.probe.state(s));
    ASSERT_EQ(s.FieldOfView, 100);
    ASSERT_EQ(s.RotY, 0);
    for (int i = 0; i < 7; ++i) tap(VK_NEXT);
    for (int i = 0; i < 10; ++i) tap(VK_RIGHT);
    ASSERT_TRUE(wait_until([&] { return v.probe.state(s) && s.RotY == 10; }, kWait)) << "RotY " << s.RotY;
    EXPECT_EQ(s.FieldOfView, 120) << "103, 106, ..., 118, then 121 cut to 120";
    EXPECT_EQ(s.RotX, 0);
    EXPECT_EQ(s.ViewScale, 0.6f);
    View want = start_view();
    want.fov = 120;
    want.rot_y = 10;
    EXPECT_TRUE(shows_view(settled_screen(), want, visible_notices(s)));
}

// The step works one event behind: the 80 pixels turn the view when the move after them arrives.
TEST(ViewInput, AMouseMoved80PixelsRightTurnsTheViewTenDegreesOnceTheNextMoveArrives) {
    NoMouseAcceleration one_mickey_one_pixel;
    ProbedViewer v("view-mouse");
    ASSERT_TRUE(v.ready);
    ProbeState s;
    // A move inside the margin brings the cursor to the centre; the step that sees it there may be this move's
    // or the next one's, since the first step of a run works with (0, 0).
    bool centred = false;
    for (int i = 0; i < 4 && !centred; ++i) {
        mouse_to(2 + i % 2, 2);
        centred = wait_until(
            [&] {
                return v.probe.state(s) && s.LastCursorX == 512 && s.LastCursorY == 384 &&
                       cursor_point(s) == std::make_pair(512, 384) && cursor_at(512, 384);
            },
            2000);
    }
    ASSERT_TRUE(centred);
    const float rot_x = s.RotX, rot_y = s.RotY;

    mouse_by(80, 0);
    ASSERT_TRUE(wait_until([&] { return v.probe.state(s) && cursor_point(s) == std::make_pair(592, 384); }, kWait));
    EXPECT_EQ(s.RotY, rot_y) << "not yet: this step worked with the centre";
    EXPECT_EQ(s.TourTick, 0);

    mouse_by(0, 1);
    ASSERT_TRUE(wait_until([&] { return v.probe.state(s) && s.LastCursorX == 592; }, kWait));
    EXPECT_EQ(s.RotY, rot_y + 10);
    EXPECT_EQ(s.RotX, rot_x);
    EXPECT_EQ(s.LastCursorY, 384);
    EXPECT_TRUE(shows_view(settled_screen(), view_of(s), visible_notices(s)));
}
