// Events of forms and picture controls: one at a time, keys, mouse moves, paints, and timers.
#include <gtest/gtest.h>

#include <thread>

#include "tests/win/toolkit_support.h"
#include "toolkit/app.h"

namespace {

// A shown form with one framed picture control on it, in pixels.
struct Stage {
    tt::RecordingForm& form = tt::new_form("Stage");
    toolkit::PictureBox& pic = *new toolkit::PictureBox(form);
    toolkit::Timer& timer = *new toolkit::Timer(form);

    Stage() {
        form.scale_mode = toolkit::ScaleMode::Pixels;
        form.design_width = 400 * 15;
        form.design_height = 300 * 15;
        pic.design_left = 20;
        pic.design_top = 20;
        pic.design_width = 200;
        pic.design_height = 150;
        timer.interval = 10;
        timer.design_enabled = false;
    }
    void show() {
        form.Show();
        ASSERT_TRUE(tt::pump_until([&] { return IsWindowVisible(form.hWnd()) && GetActiveWindow() == form.hWnd(); },
                                   3000));
        ASSERT_TRUE(tt::settle(3000));
    }
};

void send_key(WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

// Notes the messages that would mean the window went into its menu loop, and how keys arrived.
struct MessageSpy {
    static inline bool menu_loop = false;
    static inline std::vector<UINT> key_messages;
    HHOOK call = SetWindowsHookExW(WH_CALLWNDPROC, on_call, nullptr, GetCurrentThreadId());
    HHOOK get = SetWindowsHookExW(WH_GETMESSAGE, on_get, nullptr, GetCurrentThreadId());
    ~MessageSpy() {
        UnhookWindowsHookEx(call);
        UnhookWindowsHookEx(get);
    }
    static LRESULT CALLBACK on_call(int code, WPARAM wp, LPARAM lp) {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
        if (code == HC_ACTION &&
            (m->message == WM_ENTERMENULOOP || m->message == WM_INITMENU ||
             (m->message == WM_SYSCOMMAND && (m->wParam & 0xFFF0) == SC_KEYMENU)))
            menu_loop = true;
        if (code == HC_ACTION && m->message == WM_ENTERMENULOOP) EndMenu();  // fail the test rather than hang in it
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    static LRESULT CALLBACK on_get(int code, WPARAM wp, LPARAM lp) {
        const auto* m = reinterpret_cast<const MSG*>(lp);
        if (code == HC_ACTION && wp == PM_REMOVE && (m->message == WM_KEYDOWN || m->message == WM_SYSKEYDOWN))
            key_messages.push_back(m->message);
        return CallNextHookEx(nullptr, code, wp, lp);
    }
};

}  // namespace

TEST(Events, F10FromTheKeyboardReachesTheFocusedPictureAsASystemKeyWithoutAMenuLoop) {
    Stage s;
    auto& other = *new toolkit::PictureBox(s.form);
    other.design_left = 240;
    std::vector<int> codes, other_codes;
    s.pic.KeyDown = [&](int16_t& code, int16_t) { codes.push_back(code); };
    other.KeyDown = [&](int16_t& code, int16_t) { other_codes.push_back(code); };
    s.show();
    ASSERT_EQ(GetForegroundWindow(), s.form.hWnd());
    s.pic.SetFocus();
    ASSERT_EQ(GetFocus(), s.pic.hWnd());

    MessageSpy spy;
    send_key(VK_F10);
    ASSERT_TRUE(tt::pump_until([&] { return !codes.empty(); }, 3000));
    send_key('A');
    ASSERT_TRUE(tt::pump_until([&] { return codes.size() >= 2; }, 3000));
    ASSERT_TRUE(tt::settle(3000));

    EXPECT_EQ(codes, (std::vector<int>{121, 'A'}));
    EXPECT_TRUE(other_codes.empty());
    EXPECT_EQ(MessageSpy::key_messages, (std::vector<UINT>{WM_SYSKEYDOWN, WM_KEYDOWN}));
    EXPECT_FALSE(MessageSpy::menu_loop);
    EXPECT_EQ(GetFocus(), s.pic.hWnd()) << "F10 left the keyboard focus where it was";
}

TEST(Events, KeyDownCarriesTheCodeAndShiftStateOfBothKindsOfKeyMessage) {
    Stage s;
    std::vector<std::pair<int, int>> seen;
    s.pic.KeyDown = [&](int16_t& code, int16_t shift) { seen.push_back({code, shift}); };
    s.show();
    s.pic.SetFocus();
    PostMessageW(s.pic.hWnd(), WM_KEYDOWN, VK_HOME, 0);
    PostMessageW(s.pic.hWnd(), WM_SYSKEYDOWN, VK_F5, 1 << 29);
    tt::pump_until([&] { return seen.size() >= 2; }, 2000);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, VK_HOME);
    EXPECT_EQ(seen[1].first, VK_F5);
    EXPECT_EQ(seen[0].second, 0);

    // Shift held on the keyboard shows in the shift state.
    INPUT in[4] = {};
    for (INPUT& i : in) i.type = INPUT_KEYBOARD;
    in[0].ki.wVk = VK_SHIFT;
    in[1].ki.wVk = VK_PRIOR;
    in[2].ki.wVk = VK_PRIOR;
    in[2].ki.dwFlags = KEYEVENTF_KEYUP;
    in[3].ki.wVk = VK_SHIFT;
    in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, in, sizeof(INPUT));
    ASSERT_TRUE(tt::pump_until([&] { return seen.size() >= 4; }, 2000));
    ASSERT_TRUE(tt::settle(3000));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2], std::make_pair(int{VK_SHIFT}, 1));
    EXPECT_EQ(seen[3], std::make_pair(int{VK_PRIOR}, 1));
}

TEST(Events, MouseMoveOverAVisiblePictureGivesItsOwnPixels) {
    Stage s;
    // A second control beside it: a move over it, sent last, shows that the earlier input has arrived.
    auto& beside = *new toolkit::PictureBox(s.form);
    beside.design_left = 240;
    beside.design_top = 20;
    beside.design_width = 100;
    beside.design_height = 100;
    int beside_moves = 0;
    beside.MouseMove = [&](int16_t, int16_t, float, float) { ++beside_moves; };
    std::vector<std::pair<float, float>> moves;
    s.pic.MouseMove = [&](int16_t, int16_t, float x, float y) { moves.push_back({x, y}); };
    s.show();
    POINT o = tt::client_origin(s.pic.hWnd());
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = (o.x + 30) * 65536 / GetSystemMetrics(SM_CXSCREEN) + 32;
    in.mi.dy = (o.y + 40) * 65536 / GetSystemMetrics(SM_CYSCREEN) + 32;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
    ASSERT_TRUE(tt::pump_until([&] { return !moves.empty(); }, 3000));
    EXPECT_EQ(moves.back(), std::make_pair(30.0f, 40.0f));

    // A hidden control gets none.
    s.pic.SetVisible(false);
    ASSERT_TRUE(tt::settle(3000));
    moves.clear();
    beside_moves = 0;
    in.mi.dx += 65536 / GetSystemMetrics(SM_CXSCREEN) * 5;
    SendInput(1, &in, sizeof in);
    const POINT b = tt::client_origin(beside.hWnd());
    INPUT last = in;
    last.mi.dx = (b.x + 50) * 65536 / GetSystemMetrics(SM_CXSCREEN) + 32;
    last.mi.dy = (b.y + 50) * 65536 / GetSystemMetrics(SM_CYSCREEN) + 32;
    SendInput(1, &last, sizeof last);
    ASSERT_TRUE(tt::pump_until([&] { return beside_moves > 0; }, 3000));
    EXPECT_TRUE(moves.empty());
}

TEST(Events, PaintIsRaisedWhenTheControlNeedsDrawing) {
    Stage s;
    int paints = 0;
    s.pic.Paint = [&] { ++paints; };
    s.show();
    ASSERT_TRUE(tt::pump_until([&] { return paints >= 1; }, 2000)) << "the first showing paints";
    ASSERT_TRUE(tt::settle(3000));
    int before = paints;
    InvalidateRect(s.pic.hWnd(), nullptr, FALSE);
    ASSERT_TRUE(tt::pump_until([&] { return paints > before; }, 2000));
    ASSERT_TRUE(tt::settle(3000));
    EXPECT_EQ(paints, before + 1);
}

TEST(Events, TickOrPaintDuringAHandlerThatPumpsOrShowsABoxWaitsForItsEnd) {
    Stage s;
    bool inside = false, nested = false;
    int ticks = 0, paints = 0, paints_inside = 0;
    auto& ticker = *new toolkit::Timer(s.form);
    ticker.interval = 10;
    ticker.Tick = [&] {
        if (inside) nested = true;
        ++ticks;
    };
    s.pic.Paint = [&] {
        if (inside) nested = true;
        ++paints;
    };
    int keys = 0;
    s.pic.KeyDown = [&](int16_t& code, int16_t) {
        ++keys;
        inside = true;
        const int ticks_before = ticks;
        InvalidateRect(s.pic.hWnd(), nullptr, FALSE);
        if (code == 'P') {
            tt::pump_for(300);  // a handler that pumps messages itself
        } else {
            tt::BoxCloser closer(5000, 300);
            toolkit::MsgBox("meanwhile");
        }
        paints_inside += paints;
        EXPECT_EQ(ticks, ticks_before);
        inside = false;
    };
    s.show();
    s.pic.SetFocus();
    ASSERT_TRUE(tt::pump_until([&] { return ticks >= 3; }, 2000));
    for (WPARAM key : {'P', 'B'}) {
        SCOPED_TRACE(static_cast<char>(key));
        const int keys_before = keys;
        paints = 0;
        paints_inside = 0;
        PostMessageW(s.pic.hWnd(), WM_KEYDOWN, key, 0);
        ASSERT_TRUE(tt::pump_until([&] { return keys > keys_before; }, 5000));
        EXPECT_EQ(paints_inside, 0);
        const int ticks_after = ticks;
        ASSERT_TRUE(tt::pump_until([&] { return paints >= 1 && ticks > ticks_after; }, 2000))
            << "the deferred paint and the ticks come once the handler has ended";
    }
    EXPECT_FALSE(nested);
}

TEST(Events, ResizeDuringAMessageBoxInAHandlerWaitsForItsEndAndSeesTheNewSize) {
    Stage s;
    std::vector<float> widths;  // ScaleWidth as each Resize saw it
    bool inside = false, nested = false;
    s.form.on_resize = [&] {
        if (inside) nested = true;
        widths.push_back(s.form.ScaleWidth());
    };
    bool moved = false;
    int frame = 0;  // outer width less client width
    s.pic.KeyDown = [&](int16_t&, int16_t) {
        inside = true;
        // Another thread sizes the form while the box is up; the box's own loop delivers the change.
        std::thread mover([&] {
            const uint64_t end = tt::now_ms() + 5000;
            while (tt::message_boxes().empty() && tt::now_ms() < end) Sleep(10);
            moved = SetWindowPos(s.form.hWnd(), nullptr, 0, 0, 500, 350, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        });
        tt::BoxCloser closer(5000, 300);
        toolkit::MsgBox("meanwhile");
        mover.join();
        EXPECT_TRUE(moved);
        RECT r;
        GetClientRect(s.form.hWnd(), &r);
        EXPECT_EQ(r.right, 500 - frame) << "the form has its new size before the handler ends";
        inside = false;
    };
    s.show();
    s.pic.SetFocus();
    widths.clear();
    RECT client;
    GetClientRect(s.form.hWnd(), &client);
    frame = 400 - client.right;
    PostMessageW(s.pic.hWnd(), WM_KEYDOWN, 'R', 0);
    ASSERT_TRUE(tt::pump_until([&] { return !widths.empty(); }, 8000)) << "the held-back Resize comes";
    ASSERT_TRUE(tt::settle(2000));
    EXPECT_FALSE(nested);
    EXPECT_EQ(widths, std::vector<float>{static_cast<float>(500 - frame)}) << "once, with the size as it is";
}

TEST(Timers, OneMillisecondTicksNoFasterThanThePlatformAllows) {
    Stage s;
    int ticks = 0;
    s.timer.interval = 1;
    s.timer.Tick = [&] { ++ticks; };
    s.show();
    s.timer.SetEnabled(true);
    const uint64_t start = tt::now_ms();
    tt::pump_for(1000);
    const double seconds = (tt::now_ms() - start) / 1000.0;
    EXPECT_GT(ticks, 10);
    EXPECT_LE(ticks / seconds, 110.0) << ticks << " ticks in " << seconds << " s";
}

TEST(Timers, SwitchingOffStopsTicksAndSwitchingOnResumesThem) {
    Stage s;
    // A second timer of the same interval that keeps running: its ticks measure the time that passed.
    auto& clock = *new toolkit::Timer(s.form);
    clock.interval = s.timer.interval;
    int clock_ticks = 0;
    clock.Tick = [&] { ++clock_ticks; };
    int ticks = 0;
    s.timer.Tick = [&] { ++ticks; };
    s.show();
    ASSERT_TRUE(tt::pump_until([&] { return clock_ticks >= 10; }, 3000));
    EXPECT_EQ(ticks, 0) << "a timer made disabled does not tick";
    s.timer.SetEnabled(true);
    EXPECT_TRUE(s.timer.Enabled());
    ASSERT_TRUE(tt::pump_until([&] { return ticks >= 3; }, 2000));
    s.timer.SetEnabled(false);
    EXPECT_FALSE(s.timer.Enabled());
    const int stopped_at = ticks;  // a tick already due is not raised once switched off
    const int clock_at = clock_ticks;
    ASSERT_TRUE(tt::pump_until([&] { return clock_ticks >= clock_at + 10; }, 3000));
    EXPECT_EQ(ticks, stopped_at);
    s.timer.SetEnabled(true);
    EXPECT_TRUE(tt::pump_until([&] { return ticks >= stopped_at + 3; }, 2000));
}

TEST(Timers, RunFromTheWindowsCreationAndTickOnceEventsAreDispatchedAfterLoad) {
    // Inside a picture control, as the viewer's notice timer lies.
    auto& f = tt::new_form();
    auto& holder = *new toolkit::PictureBox(f);
    auto& t = *new toolkit::Timer(holder);
    t.interval = 1000;
    std::vector<uint64_t> ticks;
    t.Tick = [&] { ticks.push_back(tt::now_ms()); };
    uint64_t load_end = 0;
    bool ticked_in_load = false;
    f.on_load = [&] {
        tt::pump_for(800);  // even a load that pumps messages sees no tick
        ticked_in_load = !ticks.empty();
    };
    f.Load();
    load_end = tt::now_ms();
    EXPECT_FALSE(ticked_in_load);
    ASSERT_TRUE(tt::pump_until([&] { return !ticks.empty(); }, 3000)) << "ticks come without the form being shown";
    // Counted from the creation, the first tick is due about 200 ms after the load; from the load's end, 1000.
    EXPECT_LT(ticks[0] - load_end, 700u);
    EXPECT_FALSE(IsWindowVisible(f.hWnd()));
}
