// The settings window ("/c"): an ordinary fixed window that shows the help card, and closes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "harness.h"

using namespace e2e;

namespace {

const DWORD kWait = 15000;

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

struct Settings {
    explicit Settings(const std::string& args = "/c")
        : p("morvalen.exe", args), form(wait_window(p.pid(), saver_form, kWait)) {}
    Process p;
    HWND form;
};

// A point on the caption's close button, as the window itself tells it.
bool close_button_point(HWND form, POINT& pt) {
    RECT r;
    GetWindowRect(form, &r);
    int y = r.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    for (int x = r.right - 1; x > r.right - 60; --x) {
        DWORD_PTR hit = 0;
        SendMessageTimeoutW(form, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 2000, &hit);
        if (hit == HTCLOSE) {
            pt = {x - 3, y};  // a little inside the button
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(SettingsWindow, ShowsCentredFixedWithTaskBarButtonAndTheHelpCardUnscaled) {
    const Image card = load_asset("help_card.jpg");
    ASSERT_EQ(card.width, 650);
    ASSERT_EQ(card.height, 286);
    for (const char* args : {"/c", "/c:1234"}) {
        SCOPED_TRACE(args);
        Settings s(args);
        ASSERT_NE(s.form, nullptr);
        WindowInfo w = info(s.form);
        EXPECT_EQ(visible_windows_of(s.p.pid()).size(), 1u);
        EXPECT_EQ(w.style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU) << std::hex << w.style;
        EXPECT_EQ(w.style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0) << std::hex << w.style;
        EXPECT_NE(w.ex_style & WS_EX_APPWINDOW, 0) << "a task-bar button";
        EXPECT_EQ(w.style & WS_CHILD, 0);
        // Wine answers WM_GETICON from another process with 0; the caption bar shows the icon instead.
        EXPECT_TRUE(wait_until([&] { return caption_shows_program_icon(s.form, "morvalen.exe"); }, 5000));
        EXPECT_LE(std::abs(w.rect.left - (GetSystemMetrics(SM_CXSCREEN) - width(w.rect)) / 2), 1);
        EXPECT_LE(std::abs(w.rect.top - (GetSystemMetrics(SM_CYSCREEN) - height(w.rect)) / 2), 1);

        // 9750 x 3615 twips at 15 twips per pixel; the control 15 twips narrower.
        RECT client = client_on_screen(s.form);
        EXPECT_EQ(width(client), 650);
        EXPECT_EQ(height(client), 241);
        std::vector<HWND> kids = children_of(s.form);
        ASSERT_EQ(kids.size(), 1u);
        HWND pic = kids[0];
        RECT outer = rect_in(pic, s.form);
        EXPECT_EQ(outer.left, 0);
        EXPECT_EQ(outer.top, 0);
        EXPECT_EQ(width(outer), 649);
        EXPECT_EQ(height(outer), 241);
        EXPECT_NE(info(pic).ex_style & WS_EX_CLIENTEDGE, 0);
        RECT inner = client_on_screen(pic);
        RECT pic_outer = info(pic).rect;
        EXPECT_EQ(inner.left - pic_outer.left, 2) << "a 2-pixel sunken frame";
        EXPECT_EQ(inner.top - pic_outer.top, 2);
        EXPECT_EQ(pic_outer.right - inner.right, 2);
        EXPECT_EQ(pic_outer.bottom - inner.bottom, 2);

        // The card from the inner top-left corner, cut off by the frame at its right and bottom.
        int differ = 0;
        EXPECT_TRUE(wait_until(
            [&] {
                differ = count_differences(grab_screen(inner), card, 0, 0, width(inner), height(inner));
                return differ == 0;
            },
            5000))
            << differ << " pixels differ from the help card";
        // The form's white background in the one column the control leaves free (the frame's own right
        // edge is white too, so the column must also belong to the form).
        Image strip = grab_screen({client.right - 1, client.top, client.right, client.bottom});
        int not_white = 0;
        for (uint32_t px : strip.px) not_white += px != 0xFFFFFF;
        EXPECT_EQ(not_white, 0);
        EXPECT_EQ(ChildWindowFromPointEx(s.form, {649, 120}, CWP_SKIPINVISIBLE), s.form);

        PostMessageW(s.form, WM_CLOSE, 0, 0);
        EXPECT_TRUE(s.p.ends(kWait));
    }
}

TEST(SettingsWindow, EachCloseCommandEndsTheProgram) {
    struct Case {
        const char* name;
        void (*close)(HWND form);
    };
    const Case cases[] = {
        {"WM_CLOSE", [](HWND form) { PostMessageW(form, WM_CLOSE, 0, 0); }},
        {"SC_CLOSE", [](HWND form) { PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"a click on the close button", [](HWND form) {
             POINT pt;
             ASSERT_TRUE(close_button_point(form, pt));
             click_at(pt.x, pt.y);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        ASSERT_NE(s.form, nullptr);
        EXPECT_FALSE(s.p.wait_exit(300)) << "it waits for the user";
        c.close(s.form);
        EXPECT_TRUE(s.p.ends(kWait));
    }
}

TEST(SettingsWindow, EscAndEnterDoNothingWhileAltF4Closes) {
    Settings s;
    ASSERT_NE(s.form, nullptr);
    ASSERT_TRUE(wait_until([&] { return GetForegroundWindow() == s.form; }, kWait));
    key_chord({VK_ESCAPE});
    key_chord({VK_RETURN});
    EXPECT_FALSE(s.p.wait_exit(1000));
    EXPECT_TRUE(IsWindowVisible(s.form));
    // The same way of typing reaches the window: the system's close keystroke ends it.
    key_chord({VK_MENU, VK_F4});
    EXPECT_TRUE(s.p.ends(kWait));
}

// Only the viewer refuses a second start.
TEST(SettingsWindow, ASecondStartShowsASecondWindow) {
    Settings first;
    ASSERT_NE(first.form, nullptr);
    Settings second;
    ASSERT_NE(second.form, nullptr);
    EXPECT_NE(first.form, second.form);
    EXPECT_TRUE(IsWindowVisible(first.form));
    EXPECT_TRUE(IsWindowVisible(second.form));
    PostMessageW(second.form, WM_CLOSE, 0, 0);
    EXPECT_TRUE(second.p.ends(kWait));
    EXPECT_TRUE(first.p.running()) << "each window belongs to its own process";
}
