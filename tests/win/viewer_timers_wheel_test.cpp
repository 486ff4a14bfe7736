// The viewer's wheel hook, tour timer, active-window guard and notice timer, with real windows, real input
// and the real GL context of the shown viewer. Each test runs in a process of its own (ctest runs them one
// by one), so each sees the hook, FirstActiveWindow and the viewer as a fresh program has them.
#include <gtest/gtest.h>

#include <windows.h>

#include <GL/gl.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "gl_view_math.h"
#include "tests/unit/tour_run.h"
#include "tests/win/toolkit_support.h"
#include "toolkit/app.h"
#include "viewer/form1.h"
#include "viewer/gl_declarations.h"
#include "viewer/wheel_hook.h"

#ifndef MOUSEEVENTF_HWHEEL
#define MOUSEEVENTF_HWHEEL 0x1000  // beyond the Windows version the build targets
#endif

namespace {

// The program's end, as a test sees it: an end the test waits for comes back as this exception; any other
// fails the test process, which would otherwise leave with 0 as if all had passed.
struct EndSeen {};
bool g_end_expected = false;

void on_end() {
    if (g_end_expected) {
        g_end_expected = false;
        throw EndSeen{};
    }
    std::fprintf(stderr, "the program ended under a test that did not expect it\n");
    std::fflush(stderr);
    ExitProcess(3);
}

struct EndWatch {
    EndWatch() { toolkit::detail::set_end_observer(on_end); }
};

// Shows the viewer; the notice timer is stopped, the tour timer too unless the test wants it running.
viewer::Form1& shown_viewer(bool tour_running) {
    static EndWatch watch;
    viewer::Form1& f = viewer::TheForm1();
    f.Show();
    f.Timer2.SetEnabled(false);
    f.Timer1.SetEnabled(tour_running);
    EXPECT_TRUE(tt::pump_until(
        [&] { return GetForegroundWindow() == f.hWnd() && GetFocus() == f.Picture1.hWnd(); }, 5000))
        << "the viewer is in the foreground with the focus on its render surface";
    return f;
}

int cursor_count() {
    const int count = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    return count;
}

LONG procedure_a(HWND h) { return GetWindowLongA(h, GWL_WNDPROC); }
LONG procedure_w(HWND h) { return GetWindowLongW(h, GWL_WNDPROC); }
LONG wheel_procedure() { return static_cast<LONG>(reinterpret_cast<LONG_PTR>(&GLinicializace::WheelWindowProc)); }

void send_wheel(int distance, DWORD flag = MOUSEEVENTF_WHEEL) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flag;
    in.mi.mouseData = static_cast<DWORD>(distance);
    SendInput(1, &in, sizeof in);
}

viewmath::Mat4 projection() {
    viewmath::Mat4 m;
    glGetDoublev(GL_PROJECTION_MATRIX, m.m.data());
    return m;
}

bool close_to(const viewmath::Mat4& a, const viewmath::Mat4& b) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > 2e-5 * std::max(1.0, std::fabs(b.m[i]))) return false;
    return true;
}

// A window of another thread that takes the foreground, as another program's would; this thread is left
// without an active window once it has handled the switch.
class ForegroundElsewhere {
public:
    ForegroundElsewhere()
        : thread_([this] {
              thread_id_ = GetCurrentThreadId();
              hwnd_ = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"another program", WS_POPUP | WS_VISIBLE, 300, 200,
                                      200, 150, nullptr, nullptr, nullptr, nullptr);
              SetForegroundWindow(hwnd_);
              ready_ = true;
              MSG msg;
              while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
              DestroyWindow(hwnd_);
          }) {
        taken_ = tt::pump_until([this] { return ready_ && GetForegroundWindow() == hwnd_ && !GetActiveWindow(); },
                                5000);
    }
    ~ForegroundElsewhere() {
        while (!ready_) Sleep(1);  // its queue exists once its window does
        PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
        thread_.join();
    }
    bool taken() const { return taken_; }
    HWND hwnd() const { return hwnd_; }

private:
    std::atomic<bool> ready_{false};
    std::atomic<DWORD> thread_id_{0};
    HWND hwnd_ = nullptr;
    bool taken_ = false;
    std::thread thread_;
};

// A plain top-level window of this thread, activated.
HWND active_window_of_this_thread(int x) {
    HWND h = CreateWindowExW(0, L"STATIC", L"own", WS_POPUP | WS_VISIBLE, x, 50, 100, 80, nullptr, nullptr, nullptr,
                             nullptr);
    SetForegroundWindow(h);
    SetActiveWindow(h);
    tt::pump_until([h] { return GetActiveWindow() == h; }, 3000);
    return h;
}

}  // namespace

// ---- the wheel hook ----

TEST(WheelHook, RealWheelInputOnTheFocusedSurfaceZoomsAndRedrawsEachTimeWithoutRestartingTheTour) {
    viewer::Form1& f = shown_viewer(false);
    ASSERT_EQ(procedure_a(f.Picture1.hWnd()), wheel_procedure()) << "hooked by the load";
    const int w = static_cast<int>(f.Picture1.ScaleWidth()), h = static_cast<int>(f.Picture1.ScaleHeight());
    struct Case {
        int distance;
        int32_t before, after;
    };
    const Case cases[] = {
        {-120, 100, 104}, {120, 104, 100}, {240, 100, 96}, {30, 100, 96},
        {-360, 118, 120}, {-120, 120, 120}, {120, 62, 60}, {120, 60, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " from " + std::to_string(c.before));
        f.vs.FieldOfView = c.before;
        f.vs.TourTick = 123;
        // A projection no redraw makes: the wheel's full redraw replaces it, also where a limit holds the value.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const viewmath::Mat4 unset = projection();
        send_wheel(c.distance);
        ASSERT_TRUE(tt::pump_until([&] { return !close_to(projection(), unset); }, 3000)) << "no redraw";
        EXPECT_EQ(f.vs.FieldOfView, c.after);
        EXPECT_TRUE(close_to(projection(), viewmath::expected_projection(c.after, w, h)));
        EXPECT_EQ(f.vs.TourTick, 123);
    }

    // A sideways wheel is another message: it passes through, and only the upright turn after it zooms.
    f.vs.FieldOfView = 100;
    send_wheel(-120, MOUSEEVENTF_HWHEEL);
    send_wheel(-120);
    ASSERT_TRUE(tt::pump_until([&] { return f.vs.FieldOfView != 100; }, 3000));
    tt::pump_for(100);
    EXPECT_EQ(f.vs.FieldOfView, 104);
}

namespace {

struct Seen {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};
std::vector<Seen> g_seen;

LRESULT CALLBACK own_procedure(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg >= WM_USER) {
        g_seen.push_back({msg, wp, lp});
        return 0x5EED0000 + static_cast<LRESULT>(msg - WM_USER);
    }
    return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

// On a Unicode window of the test's own, whose procedure answers with values of its own.
TEST(WheelHook, EveryOtherMessageReachesTheKeptProcedureUnchangedAndItsResultComesBack) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = own_procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"WheelHookTestWindow";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND h = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(h, nullptr);
    const LONG own = procedure_w(h);

    ASSERT_EQ(GLinicializace::KeptWheelProc, 0);
    GLinicializace::UnhookWheel(h);
    EXPECT_EQ(procedure_w(h), own) << "with nothing recorded the window keeps its procedure";
    EXPECT_EQ(SendMessageW(h, WM_USER + 1, 0, 0), 0x5EED0001);

    GLinicializace::HookWheel(h);
    EXPECT_EQ(procedure_a(h), wheel_procedure());
    EXPECT_NE(GLinicializace::KeptWheelProc, 0);
    g_seen.clear();
    EXPECT_EQ(SendMessageW(h, WM_USER + 7, 0xDEADBEEF, 0x12345678), 0x5EED0007);
    EXPECT_EQ(SendMessageA(h, WM_USER + 9, 1, -1), 0x5EED0009);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].msg, static_cast<UINT>(WM_USER + 7));
    EXPECT_EQ(g_seen[0].wp, 0xDEADBEEFu);
    EXPECT_EQ(g_seen[0].lp, 0x12345678);
    EXPECT_EQ(g_seen[1].wp, 1u);
    EXPECT_EQ(g_seen[1].lp, -1);
    wchar_t text[16] = {};
    SetWindowTextW(h, L"kept");
    EXPECT_EQ(GetWindowTextW(h, text, 16), 4) << "text messages are translated there and back";
    EXPECT_STREQ(text, L"kept");

    const LONG kept = GLinicializace::KeptWheelProc;
    GLinicializace::UnhookWheel(h);
    EXPECT_EQ(procedure_w(h), own);
    GLinicializace::UnhookWheel(h);
    EXPECT_EQ(procedure_w(h), own) << "a second unhook sets the same procedure again";
    EXPECT_EQ(GLinicializace::KeptWheelProc, kept) << "never cleared";
    g_seen.clear();
    EXPECT_EQ(SendMessageW(h, WM_USER + 2, 3, 4), 0x5EED0002);
    EXPECT_EQ(g_seen.size(), 1u);
    DestroyWindow(h);
}

TEST(WheelHook, TheCleanExitPutsBackTheSurfacesOwnProcedureAndShowsTheCursor) {
    viewer::Form1& f = shown_viewer(false);
    const HWND surface = f.Picture1.hWnd();
    // Every picture control has the toolkit's procedure; the help card panel is never hooked.
    const LONG toolkit_procedure = procedure_w(f.Picture2.hWnd());
    ASSERT_EQ(procedure_a(surface), wheel_procedure());
    ASSERT_NE(procedure_w(surface), toolkit_procedure);
    const int hidden = cursor_count();
    EXPECT_LT(hidden, 0) << "the load hid the cursor";

    g_end_expected = true;
    try {
        f.clean_exit();
        ADD_FAILURE() << "the clean exit came back";
    } catch (const EndSeen&) {
    }
    EXPECT_EQ(procedure_w(surface), toolkit_procedure);
    EXPECT_EQ(procedure_a(surface), GLinicializace::KeptWheelProc);
    EXPECT_EQ(cursor_count(), hidden + 1);
    GLinicializace::UnhookWheel(surface);
    EXPECT_EQ(procedure_w(surface), toolkit_procedure) << "a second unhook sets the same procedure again";

    f.vs.FieldOfView = 100;
    SendMessageW(surface, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(f.vs.FieldOfView, 100) << "no zoom once unhooked";
}

// ---- the tour timer and its guard ----

namespace {
int g_bare_ticks = 0;
void CALLBACK bare_tick(HWND, UINT, UINT_PTR, DWORD) { ++g_bare_ticks; }
}  // namespace

TEST(TourTimer, TicksAsOftenAsABareOneMillisecondTimerAndEachGivesPicture1TheFocusBack) {
    viewer::Form1& f = shown_viewer(true);
    ASSERT_EQ(f.Timer1.interval, 1);
    int& bare = g_bare_ticks;
    const UINT_PTR id = SetTimer(nullptr, 0, 1, bare_tick);
    const int16_t start = f.vs.TourTick;
    ASSERT_TRUE(tt::pump_until([&] { return bare >= 100; }, 10000));
    const int tour = f.vs.TourTick - start;
    KillTimer(nullptr, id);
    EXPECT_GE(tour, 90) << "tour ticks while a bare timer ticked " << bare;
    EXPECT_LE(tour, bare + 5);
    EXPECT_EQ(GLdeklarace::FirstActiveWindow, f.hWnd()) << "recorded by the first tick";

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        SetFocus(f.hWnd());
        ASSERT_EQ(GetFocus(), f.hWnd());
        const int16_t before = f.vs.TourTick;
        EXPECT_TRUE(tt::pump_until([&] { return GetFocus() == f.Picture1.hWnd(); }, 2000));
        EXPECT_NE(f.vs.TourTick, before) << "a tick gave it back";
    }
    EXPECT_EQ(GetActiveWindow(), f.hWnd());
}

TEST(TourTimer, TheGuardRecordsTheFirstActiveWindowThenAnswersAChangeAndNoneAsTheEnd) {
    ASSERT_EQ(GetActiveWindow(), nullptr);
    EXPECT_FALSE(GLdeklarace::ActiveWindowChanged());
    EXPECT_EQ(GLdeklarace::FirstActiveWindow, nullptr) << "nothing to record yet; the next tick asks again";

    HWND a = active_window_of_this_thread(50);
    ASSERT_EQ(GetActiveWindow(), a);
    EXPECT_FALSE(GLdeklarace::ActiveWindowChanged()) << "the recording tick compares nothing";
    EXPECT_EQ(GLdeklarace::FirstActiveWindow, a);
    EXPECT_FALSE(GLdeklarace::ActiveWindowChanged());

    HWND b = active_window_of_this_thread(200);
    ASSERT_EQ(GetActiveWindow(), b);
    EXPECT_TRUE(GLdeklarace::ActiveWindowChanged());
    EXPECT_EQ(GLdeklarace::FirstActiveWindow, a) << "never written again";

    SetActiveWindow(a);
    ASSERT_EQ(GetActiveWindow(), a);
    EXPECT_FALSE(GLdeklarace::ActiveWindowChanged());
    {
        ForegroundElsewhere other;
        ASSERT_TRUE(other.taken());
        EXPECT_TRUE(GLdeklarace::ActiveWindowChanged()) << "no active window at all, once one is recorded";
    }
    EXPECT_EQ(GLdeklarace::FirstActiveWindow, a);
    DestroyWindow(a);
    DestroyWindow(b);
}

// The tick that finds another program in the foreground counts, then ends the program before the tour, with
// neither the unhook nor the cursor of the clean exit; its focus step does not take the activation back.
TEST(TourTimer, ATickAfterAnotherProgramTookTheForegroundEndsBeforeTheTourWithoutTheCleanExit) {
    viewer::Form1& f = shown_viewer(false);
    f.vs.TourTick = 249;
    f.vs.FieldOfView = 100;
    f.Timer1.Tick();
    EXPECT_EQ(f.vs.TourTick, 250);
    EXPECT_EQ(f.vs.FieldOfView, 101) << "the tour ran";
    ASSERT_EQ(GLdeklarace::FirstActiveWindow, f.hWnd());
    f.Timer1.Tick();
    EXPECT_EQ(f.vs.FieldOfView, 102) << "still the same active window";

    ForegroundElsewhere other;
    ASSERT_TRUE(other.taken());
    const int cursor = cursor_count();
    f.vs.TourTick = 260;
    f.vs.FieldOfView = 110;
    g_end_expected = true;
    try {
        f.Timer1.Tick();
        ADD_FAILURE() << "the tick went on";
    } catch (const EndSeen&) {
    }
    g_end_expected = false;
    EXPECT_EQ(f.vs.TourTick, 261) << "counted before the guard";
    EXPECT_EQ(f.vs.FieldOfView, 110) << "the tour did not run";
    EXPECT_EQ(cursor_count(), cursor) << "the cursor was not shown";
    EXPECT_EQ(procedure_a(f.Picture1.hWnd()), wheel_procedure()) << "the hook stays";
    EXPECT_EQ(GetForegroundWindow(), other.hwnd());
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST(TourTimer, AControlOfAProgramInTheBackgroundTakesNoFocusAndLeavesTheActivationAlone) {
    auto& form = tt::new_form("background");
    auto& pic = *new toolkit::PictureBox(form);
    form.Show();
    ASSERT_TRUE(tt::pump_until([&] { return GetActiveWindow() == form.hWnd(); }, 3000));
    pic.SetFocus();
    ASSERT_EQ(GetFocus(), pic.hWnd()) << "while its window is active";
    ForegroundElsewhere other;
    ASSERT_TRUE(other.taken());
    pic.SetFocus();
    tt::pump_for(50);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetForegroundWindow(), other.hwnd());
}

// ---- the notice timer ----

TEST(NoticeTimer, FiveSecondsAfterCreationHidesBothNoticesSwitchesItselfOffAndLeavesTheTourRunning) {
    EndWatch watch;
    viewer::Form1& f = viewer::TheForm1();
    f.Show();
    ASSERT_TRUE(f.Timer1.Enabled());
    ASSERT_TRUE(f.Timer2.Enabled());
    ASSERT_EQ(f.Timer2.interval, 5000);
    ASSERT_TRUE(f.Foto_Orta_Mesaj.Visible() || f.Foto_Dusuk_Mesaj.Visible());
    f.Foto_Orta_Mesaj.SetVisible(true);
    f.Foto_Dusuk_Mesaj.SetVisible(true);  // whichever shows, both go
    ASSERT_TRUE(tt::pump_until([&] { return !f.Foto_Orta_Mesaj.Visible(); }, 8000));
    EXPECT_FALSE(f.Foto_Dusuk_Mesaj.Visible());
    EXPECT_FALSE(f.Timer2.Enabled());
    EXPECT_TRUE(f.Timer1.Enabled());
    EXPECT_EQ(GetFocus(), f.Picture1.hWnd());
    const int16_t tick = f.vs.TourTick;
    EXPECT_GT(tick, 0) << "the tour has counted all along";
    EXPECT_TRUE(tt::pump_until([&] { return f.vs.TourTick != tick; }, 2000)) << "and counts on";
    f.Timer1.SetEnabled(false);
}

// ---- the tour's arithmetic in this build ----

TEST(TourTimer, FourPassesFromLoadGiveTheSameBitsAsTheNativeBuild) {
    const viewer::ViewState vs = tour_run::from_load(tour_run::kTicks);
    EXPECT_EQ(vs.RotY, tour_run::kRotY);
    EXPECT_EQ(vs.RotX, tour_run::kRotX);
    EXPECT_EQ(vs.FieldOfView, 94);
}
