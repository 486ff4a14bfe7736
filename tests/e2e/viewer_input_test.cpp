// The running viewer under real input (SendInput), checked through the probe's exact state and the screen.
#include <gtest/gtest.h>

#include "harness.h"

using namespace e2e;

namespace {

const DWORD kWait = 15000;

// The saver with the probe, shown, topmost and in front, its thread through its start-up messages.
struct Viewer {
    Viewer() : probe("viewer-input", "/s") {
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

}  // namespace

TEST(ViewerInput, AfterActivateTheRenderSurfaceHasTheKeyboardFocus) {
    Viewer v;
    ASSERT_TRUE(v.settled);
    ProbeState s;
    ASSERT_TRUE(v.probe.state(s));
    ASSERT_NE(s.Picture1.hwnd, nullptr);
    EXPECT_EQ(focus_of(v.form), s.Picture1.hwnd) << "as the platform reports the saver thread's focus";
    GUITHREADINFO gti = {};
    gti.cbSize = sizeof gti;
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(v.form, nullptr), &gti));
    EXPECT_EQ(gti.hwndActive, v.form);
}

// Each wheel message is one 4-degree step of the field of view, whatever its distance: away from the user
// narrows, toward widens, within 60 and 120; the frame shows the new view.
TEST(ViewerInput, EachWheelMessageThroughTheSurfaceIsOneZoomStepWithinTheLimits) {
    Viewer v;
    ASSERT_TRUE(v.settled);
    struct Step {
        const char* name;
        void (*input)();
        int fov;
    };
    const Step steps[] = {
        {"a notch away", [] { wheel(WHEEL_DELTA); }, 96},
        {"a notch toward", [] { wheel(-WHEEL_DELTA); }, 100},
        {"a distance of 1", [] { wheel(1); }, 96},
        {"three notches in one message", [] { wheel(-3 * WHEEL_DELTA); }, 100},
        {"three notches away", [] { wheel_notches(3); }, 88},
        {"twelve notches away", [] { wheel_notches(12); }, 60},
        {"ten notches toward", [] { wheel_notches(-10); }, 100},
        {"eight notches toward", [] { wheel_notches(-8); }, 120},
    };
    ProbeState s;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.input();
        ASSERT_TRUE(wait_until([&] { return v.probe.state(s) && s.FieldOfView == step.fov; }, 5000))
            << "field of view " << s.FieldOfView;
        ASSERT_TRUE(v.probe.sync());
        ASSERT_TRUE(v.probe.state(s));
        EXPECT_EQ(s.FieldOfView, step.fov) << "and no further step";
        EXPECT_EQ(s.RotX, 0);
        EXPECT_EQ(s.RotY, 0);
        EXPECT_EQ(s.ViewScale, 0.6f);
    }
    // The last step's frame: the widest view, not the start's.
    const Image screen = settled_screen();
    EXPECT_TRUE(shows_view(screen, view_of(s), shown_notices(s)));
    EXPECT_FALSE(shows_view(screen, start_view(), shown_notices(s)));
    EXPECT_TRUE(v.probe.process().running());
}
