// One mouse-look step over ViewState: the turn, the edge tests, the centre, and the order of its effects.
// The Windows tests run this same file, so both builds must agree to the last bit.
#include "viewer/mouse_look.h"

#include <gtest/gtest.h>

#include "tests/unit/step_recorder.h"

namespace {

using steps::bits;
using steps::Calls;
using steps::Recorder;

}  // namespace

TEST(MouseLook, EachStepTurnsByTheTravelOverEightAndRecentresNearTheEdges) {
    struct Case {
        const char* name;
        double w, h;
        float last_x, last_y, rot_x, rot_y;
        int32_t x, y;
        float want_rot_x, want_rot_y;
        int32_t want_x, want_y;  // the point after the step, before the cursor is read again
        bool recentred;
    };
    const Case cases[] = {
        {"first move of a run", 1024, 768, 0, 0, 0, 0, 0, 0, 0, 0, 512, 384, true},
        {"16 px right", 1024, 768, 400, 300, 0, 0, 416, 300, 0, 2, 416, 300, false},
        {"8 px up", 1024, 768, 512, 384, 0, 0, 512, 376, -1, 0, 512, 376, false},
        {"8 px down", 1024, 768, 512, 384, 5, -7, 512, 392, 6, -7, 512, 392, false},
        {"x 4", 1024, 768, 4, 300, 0, 0, 4, 300, 0, 0, 512, 384, true},
        {"x 5", 1024, 768, 5, 300, 0, 0, 5, 300, 0, 0, 5, 300, false},
        {"x 1019", 1024, 768, 1019, 300, 0, 0, 1019, 300, 0, 0, 1019, 300, false},
        {"x 1020", 1024, 768, 1020, 300, 0, 0, 1020, 300, 0, 0, 512, 384, true},
        {"y 4", 1024, 768, 500, 4, 0, 0, 500, 4, 0, 0, 512, 384, true},
        {"y 5", 1024, 768, 500, 5, 0, 0, 500, 5, 0, 0, 500, 5, false},
        {"y 763", 1024, 768, 500, 763, 0, 0, 500, 763, 0, 0, 500, 763, false},
        {"y 764", 1024, 768, 500, 764, 0, 0, 500, 764, 0, 0, 512, 384, true},
        {"801 wide: 400.5 to the even 400", 801, 601, 2, 300, 0, 0, 2, 300, 0, 0, 400, 300, true},
        {"803 wide: 401.5 to the even 402", 803, 603, 2, 300, 0, 0, 2, 300, 0, 0, 402, 302, true},
        {"turns first, then recentres", 1024, 768, 40, 300, 0, 10, 2, 300, 0, 10 - 4.75f, 512, 384, true},
        {"both edges at once recentre once", 1024, 768, 2, 2, 0, 0, 2, 2, 0, 0, 512, 384, true},
        {"a fraction, rounded once to single", 1024, 768, 400, 300, 0, 0.1f, 403, 300, 0, 0x1.e66666p-2f, 403, 300,
         false},
        {"a long way, no wrapping", 1024, 768, 512, 384, -33.3f, 1000.7f, 1, 763, 0x1.c26668p+3f, 0x1.d4699ap+9f, 512,
         384, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewer::ViewState vs;
        vs.ViewScale = 0.6f;
        vs.LastCursorX = c.last_x;
        vs.LastCursorY = c.last_y;
        vs.RotX = c.rot_x;
        vs.RotY = c.rot_y;
        Recorder r;
        r.width = c.w;
        r.height = c.h;
        int32_t x = c.x, y = c.y;
        viewer::mouse_look_step(vs, x, y, r);
        EXPECT_EQ(bits(vs.RotX), bits(c.want_rot_x)) << vs.RotX;
        EXPECT_EQ(bits(vs.RotY), bits(c.want_rot_y)) << vs.RotY;
        EXPECT_EQ(x, c.want_x);
        EXPECT_EQ(y, c.want_y);
        EXPECT_EQ(vs.LastCursorX, static_cast<float>(c.want_x));
        EXPECT_EQ(vs.LastCursorY, static_cast<float>(c.want_y));
        Calls want;
        if (c.recentred) want.push_back("SetCursorPos " + std::to_string(c.want_x) + " " + std::to_string(c.want_y));
        want.push_back("QuickRedraw");
        want.push_back("ReadCursor");
        EXPECT_EQ(r.calls, want);
        EXPECT_EQ(vs.ViewScale, 0.6f);
        EXPECT_EQ(vs.RotZ, 0);
    }
}

// The step works one event behind: a move's travel turns the view only at the step after the read that saw it.
TEST(MouseLook, TravelAfterTheLastReadTurnsTheViewAtTheNextStep) {
    viewer::ViewState vs;
    Recorder r;
    int32_t x = 0, y = 0;  // CursorPoint at the start of a run
    r.point_x = &x;
    r.point_y = &y;
    r.read_x = 512;  // the cursor sits where the first step put it
    r.read_y = 384;
    viewer::mouse_look_step(vs, x, y, r);
    EXPECT_EQ(vs.RotY, 0);
    EXPECT_EQ(vs.LastCursorX, 512);

    r.read_x = 592;  // the mouse has moved 80 px to the right meanwhile; this step still sees the old read
    viewer::mouse_look_step(vs, x, y, r);
    EXPECT_EQ(vs.RotY, 0);
    EXPECT_EQ(x, 592);

    viewer::mouse_look_step(vs, x, y, r);
    EXPECT_EQ(vs.RotY, 10);
    EXPECT_EQ(vs.RotX, 0);
    EXPECT_EQ(vs.LastCursorX, 592);
    EXPECT_EQ(r.calls, (Calls{"SetCursorPos 512 384", "QuickRedraw", "ReadCursor", "QuickRedraw", "ReadCursor",
                              "QuickRedraw", "ReadCursor"}));
}
