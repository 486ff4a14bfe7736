// The viewer window as the OS sees it: place, styles, render surface, notices, cursor and how it ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"

using namespace e2e;

namespace {

const DWORD kWait = 15000;

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

bool cursor_showing() {
    CURSORINFO ci = {};
    ci.cbSize = sizeof ci;
    return GetCursorInfo(&ci) && (ci.flags & CURSOR_SHOWING) != 0;
}

// The render surface: the form's child that holds the notices and photograph holders.
HWND picture1_of(HWND form) {
    for (HWND h : children_of(form))
        if (info(h).cls == L"MorvalenPicture" && !children_of(h).empty()) return h;
    return nullptr;
}

std::vector<HWND> notices_of(HWND picture1) {
    std::vector<HWND> out;
    for (HWND h : children_of(picture1)) {
        RECT r = info(h).rect;
        if (width(r) == 610 && height(r) == 80) out.push_back(h);
    }
    return out;
}

bool topmost(HWND h) { return (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// A viewer started with "/s" and shown. The window turns visible before its resize and activate handlers
// have run; the activate handler, the last of them, makes it topmost.
struct Viewer {
    explicit Viewer(const std::string& exe = "morvalen.exe", const std::vector<std::string>& env = {})
        : p(exe, "/s", env), form(wait_window(p.pid(), saver_form, kWait)) {
        settled = form && wait_until([&] { return topmost(form); }, kWait);
    }
    Process p;
    HWND form;
    bool settled = false;
};

}  // namespace

TEST(ViewerWindow, CoversThePrimaryScreenWithoutFrameTopmostAndOffTheTaskBar) {
    Viewer v;
    ASSERT_NE(v.form, nullptr);
    EXPECT_TRUE(v.settled) << "topmost";
    ASSERT_TRUE(wait_until([&] { return GetForegroundWindow() == v.form; }, kWait));
    WindowInfo w = info(v.form);
    EXPECT_EQ(w.rect.left, 0);
    EXPECT_EQ(w.rect.top, 0);
    EXPECT_EQ(w.rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(w.rect.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(w.style & WS_CAPTION, 0) << std::hex << w.style;
    EXPECT_EQ(w.style & (WS_THICKFRAME | WS_BORDER | WS_DLGFRAME), 0);
    EXPECT_EQ(w.ex_style & WS_EX_APPWINDOW, 0);
    EXPECT_NE(w.ex_style & WS_EX_TOOLWINDOW, 0);  // off the task list
    ASSERT_NE(w.owner, nullptr);
    EXPECT_EQ(info(w.owner).cls, L"MorvalenApplication");  // owned, so no task-bar button of its own
    EXPECT_FALSE(IsWindowVisible(w.owner));
    EXPECT_EQ(visible_windows_of(v.p.pid()).size(), 1u);
    RECT client = client_on_screen(v.form);
    EXPECT_TRUE(EqualRect(&client, &w.rect)) << "no frame: client area and outer rectangle agree";
    // The report follows the foreground thread's cursor (checked against the test's own window below).
    EXPECT_FALSE(cursor_showing()) << "the cursor is hidden while the saver runs";
}

TEST(ViewerWindow, RenderSurfaceFillsTheWindowAndOneNoticeShowsInTheMiddle) {
    Viewer v;
    ASSERT_TRUE(v.settled);
    std::vector<HWND> kids = children_of(v.form);
    ASSERT_EQ(kids.size(), 2u) << "the render surface and the help card panel";
    HWND pic1 = picture1_of(v.form);
    ASSERT_NE(pic1, nullptr);
    EXPECT_EQ(kids.back(), pic1) << "the help card panel lies above the render surface";
    EXPECT_FALSE(IsWindowVisible(kids.front())) << "the help card panel starts hidden";
    WindowInfo p = info(pic1);
    EXPECT_EQ(p.ex_style & WS_EX_CLIENTEDGE, 0) << "no frame";
    RECT form_client = client_on_screen(v.form);
    EXPECT_TRUE(EqualRect(&p.rect, &form_client));
    RECT pic_client = client_on_screen(pic1);
    EXPECT_TRUE(EqualRect(&pic_client, &form_client));

    std::vector<HWND> notices = notices_of(pic1);
    ASSERT_EQ(notices.size(), 2u);
    for (HWND n : notices) {
        RECT r = rect_in(n, pic1);
        EXPECT_EQ(r.left, 207);
        EXPECT_EQ(r.top, 344);
    }
    // Which of the two shows depends on the GL driver's largest texture; exactly one does.
    auto shown = std::count_if(notices.begin(), notices.end(), [](HWND n) { return IsWindowVisible(n) != FALSE; });
    ASSERT_EQ(shown, 1);
    HWND notice = IsWindowVisible(notices[0]) ? notices[0] : notices[1];
    // Its picture on the screen, unscaled from inside its frame.
    RECT inner = client_on_screen(notice);
    const Image pictures[] = {load_asset("notice_medium.jpg"), load_asset("notice_low.jpg")};
    for (const Image& pic : pictures) ASSERT_EQ(pic.width, 610);
    int best = 0;
    EXPECT_TRUE(wait_until(
        [&] {
            Image shown = grab_screen(inner);
            best = width(inner) * height(inner);
            for (const Image& pic : pictures)
                best = std::min(best, count_differences(shown, pic, 0, 0, width(inner), height(inner)));
            return best == 0;
        },
        5000))
        << best << " pixels differ from the nearer of the two notice pictures";
}

// The resize handler places both notices anew, centred, at whatever size the window takes.
TEST(ViewerWindow, EveryResizeCentresBothNotices) {
    struct Case {
        int w, h;
        int left_lo, left_hi, top_lo, top_hi;  // a half pixel may go either way
    };
    const Case cases[] = {
        {800, 600, 95, 95, 260, 260},   {1280, 1024, 335, 335, 472, 472}, {801, 601, 95, 96, 260, 261},
        {600, 500, -5, -5, 210, 210},   {700, 60, 45, 45, -10, -10},      {1024, 768, 207, 207, 344, 344},
    };
    Viewer v;
    ASSERT_TRUE(v.settled);
    HWND pic1 = picture1_of(v.form);
    ASSERT_NE(pic1, nullptr);
    std::vector<HWND> notices = notices_of(pic1);
    ASSERT_EQ(notices.size(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SetWindowPos(v.form, nullptr, 0, 0, c.w, c.h, SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_TRUE(wait_until(
            [&] {
                RECT r;
                GetClientRect(pic1, &r);
                RECT n = rect_in(notices[1], pic1);
                return r.right == c.w && r.bottom == c.h && n.left >= c.left_lo && n.left <= c.left_hi;
            },
            kWait))
            << "the render surface takes the client size";
        for (HWND n : notices) {
            RECT r = rect_in(n, pic1);
            EXPECT_GE(r.left, c.left_lo);
            EXPECT_LE(r.left, c.left_hi);
            EXPECT_GE(r.top, c.top_lo);
            EXPECT_LE(r.top, c.top_hi);
            EXPECT_EQ(width(r), 610);
            EXPECT_EQ(height(r), 80);
        }
    }
    EXPECT_TRUE(v.p.running());
}

// A close request from outside runs the clean exit: the cursor is shown again and the process ends.
TEST(ViewerWindow, ACloseRequestFromOutsideEndsThroughTheCleanExit) {
    struct Case {
        const char* name;
        void (*request)(HWND form);
    };
    const Case cases[] = {
        {"WM_CLOSE", [](HWND form) { PostMessageW(form, WM_CLOSE, 0, 0); }},
        {"Alt+F4", [](HWND) { key_chord({VK_MENU, VK_F4}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeRun probe("viewer-close", "/s");
        HWND form = wait_window(probe.pid(), saver_form, kWait);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(wait_until([&] { return topmost(form) && GetForegroundWindow() == form; }, kWait));
        ProbeState running;
        ASSERT_TRUE(probe.state(running));
        EXPECT_EQ(running.Picture1_proc, running.WheelWindowProc) << "the wheel hook is in place";
        EXPECT_NE(running.KeptWheelProc, 0u);
        EXPECT_FALSE(probe.process().wait_exit(300)) << "it runs until asked to close";
        c.request(form);
        ASSERT_TRUE(probe.process().ends(kWait));
        EXPECT_EQ(probe.events(), std::vector<std::string>{"end cursor=0"});
        const ProbeState end = probe.end_state();
        ASSERT_TRUE(end.form1) << "the state at the end";
        EXPECT_EQ(end.Picture1_proc, running.KeptWheelProc) << "the procedure the hook replaced is back";
    }
}

// Another program's window taking the activation raises no Deactivate (that is only for a switch between the
// program's own windows): the tour timer's guard ends the saver on its next tick, without the clean exit, so
// the cursor stays hidden to the end.
TEST(ViewerWindow, ActivatingAnotherProgramsWindowEndsItThroughTheGuardWithoutTheCleanExit) {
    struct Case {
        const char* name;
        void (*activate)(HWND own);
    };
    const Case cases[] = {
        {"SetForegroundWindow", [](HWND own) {
             SetForegroundWindow(own);
             SetActiveWindow(own);
         }},
        {"a click", [](HWND own) {
             RECT r;
             GetWindowRect(own, &r);
             click_at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeRun probe("viewer-switch", "/s");
        HWND form = wait_window(probe.pid(), saver_form, kWait);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(wait_until([&] { return topmost(form) && GetForegroundWindow() == form; }, kWait));
        EXPECT_FALSE(cursor_showing());
        ProbeState running;
        ASSERT_TRUE(probe.state(running));
        EXPECT_FALSE(probe.process().wait_exit(300)) << "it runs, ticking, while it keeps the activation";
        ProbeState ticking;
        ASSERT_TRUE(probe.state(ticking));
        EXPECT_GT(ticking.TourTick, running.TourTick);
        // Topmost, so that it lies above the viewer where the click lands.
        OwnWindow own(L"another program", true, {300, 200, 600, 400}, true);
        c.activate(own.hwnd());
        pump_until([&] { return !probe.process().running(); }, kWait);
        ASSERT_TRUE(probe.process().ends(0)) << "still running after another program took the activation";
        EXPECT_EQ(GetForegroundWindow(), own.hwnd()) << "the saver did not take the activation back";
        EXPECT_EQ(probe.events(), std::vector<std::string>{"end cursor=-1"})
            << "the cursor was never shown again: no clean exit ran";
        const ProbeState end = probe.end_state();
        ASSERT_TRUE(end.form1);
        EXPECT_EQ(end.Picture1_proc, running.WheelWindowProc) << "the wheel hook stays in place";
        EXPECT_GT(end.TourTick, ticking.TourTick);
    }
}
