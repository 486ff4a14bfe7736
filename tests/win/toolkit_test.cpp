// Forms, the screen and message boxes of the window toolkit, as the OS sees them.
#include <gtest/gtest.h>

#include "tests/win/toolkit_support.h"
#include "toolkit/app.h"

using toolkit::BorderStyle;
using toolkit::ScaleMode;

// At 96 pixels to the inch, 1440 twips to the inch make 15 to the pixel. The pixel figures in the
// tests below rest on this ratio, as in 9750 / 15 = 650.
TEST(Screen, SizeInTwipsIsPixelsTimesFifteen) {
    EXPECT_DOUBLE_EQ(toolkit::TwipsPerPixelX(), 15.0);
    EXPECT_DOUBLE_EQ(toolkit::TwipsPerPixelY(), 15.0);
    EXPECT_FLOAT_EQ(toolkit::ScreenWidth(), GetSystemMetrics(SM_CXSCREEN) * 15.0f);
    EXPECT_FLOAT_EQ(toolkit::ScreenHeight(), GetSystemMetrics(SM_CYSCREEN) * 15.0f);
}

TEST(Forms, BorderButtonsAndTaskBarGiveTheWindowStyles) {
    struct Case {
        BorderStyle border;
        bool min_button, max_button, task_bar;
    };
    const Case cases[] = {
        {BorderStyle::None, false, false, false},
        {BorderStyle::None, true, true, true},  // no caption bar, so no buttons either
        {BorderStyle::FixedSingle, false, false, true},
        {BorderStyle::FixedSingle, true, false, false},
        {BorderStyle::FixedSingle, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << static_cast<int>(c.border) << " min " << c.min_button
                                        << " max " << c.max_button << " task bar " << c.task_bar);
        // The caption goes in as a narrow string with a non-ASCII letter and is compared below as
        // wide text with that letter escaped, so a wrong conversion on the way to the window would
        // show.
        auto& f = tt::new_form("Biçim");
        // The fields are set before Load because Load makes the window whose styles are read
        // below.
        f.border = c.border;
        f.min_button = c.min_button;
        f.max_button = c.max_button;
        f.show_in_taskbar = c.task_bar;
        f.Load();
        HWND h = f.hWnd();
        ASSERT_TRUE(IsWindow(h));
        LONG style = GetWindowLongW(h, GWL_STYLE), ex = GetWindowLongW(h, GWL_EXSTYLE);
        EXPECT_EQ(tt::class_of(h), L"MorvalenForm");
        EXPECT_EQ(tt::text_of(h), L"Bi\u00e7im");
        EXPECT_EQ(style & WS_THICKFRAME, 0) << "no border style lets the user size the window";
        if (c.border == BorderStyle::None) {
            EXPECT_NE(style & WS_POPUP, 0);
            EXPECT_EQ(style & (WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_SYSMENU), 0);
            EXPECT_EQ(ex & (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME), 0);
            RECT w, cl;
            GetWindowRect(h, &w);
            GetClientRect(h, &cl);
            // A client rectangle starts at 0, 0, so its right and bottom are its width and height.
            // Equal to the outer size, they show that no frame takes any room.
            EXPECT_EQ(cl.right, w.right - w.left);
            EXPECT_EQ(cl.bottom, w.bottom - w.top);
        } else {
            // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together. Comparing with the whole
            // mask matters: a test for non-zero would also pass for a window with a border and no
            // caption.
            EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
            EXPECT_NE(style & WS_SYSMENU, 0);
            EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, c.min_button);
            EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, c.max_button);
        }
        // Windows gives an owned window no task bar button unless it has WS_EX_APPWINDOW. Each
        // form here is owned by the hidden application window, so this bit decides whether the
        // button appears.
        EXPECT_EQ((ex & WS_EX_APPWINDOW) != 0, c.task_bar);
        HWND owner = GetWindow(h, GW_OWNER);
        EXPECT_EQ(owner, toolkit::App::Window());
        EXPECT_EQ(tt::class_of(owner), L"MorvalenApplication");
        EXPECT_FALSE(IsWindowVisible(owner));
        EXPECT_NE(SendMessageW(h, WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_NE(SendMessageW(h, WM_GETICON, ICON_SMALL, 0), 0);
    }
}

TEST(Forms, ClientSizeInTwipsAndScaleWidthInTheFormsScale) {
    for (BorderStyle border : {BorderStyle::FixedSingle, BorderStyle::None}) {
        for (ScaleMode scale : {ScaleMode::Twips, ScaleMode::Pixels}) {
            SCOPED_TRACE(testing::Message() << "border " << static_cast<int>(border) << " scale "
                                            << static_cast<int>(scale));
            auto& f = tt::new_form();
            f.border = border;
            f.scale_mode = scale;
            // The design client size is in twips under both scales: 9750 / 15 = 650 and 3615 / 15
            // = 241 pixels. Only ScaleWidth and ScaleHeight follow the scale, giving 9750 and 3615
            // in twips or 650 and 241 in pixels.
            f.design_client_width = 9750;
            f.design_client_height = 3615;
            f.Load();
            RECT cl;
            GetClientRect(f.hWnd(), &cl);
            EXPECT_EQ(cl.right, 650);
            EXPECT_EQ(cl.bottom, 241);
            const float unit = scale == ScaleMode::Twips ? 15.0f : 1.0f;
            EXPECT_FLOAT_EQ(f.ScaleWidth(), 650 * unit);
            EXPECT_FLOAT_EQ(f.ScaleHeight(), 241 * unit);
        }
    }
}

TEST(Forms, SizeAndPlaceAreInTwipsWhateverTheScale) {
    auto& f = tt::new_form();
    f.border = BorderStyle::None;  // a caption bar would keep a least height
    f.scale_mode = ScaleMode::Pixels;
    f.Load();
    // In twips this is place 100, 50 and size 400 by 300 pixels. Had Move followed the form's
    // pixel scale, the left edge would land at 1500 instead.
    f.Move(1500, 750, 6000, 4500);
    RECT r;
    GetWindowRect(f.hWnd(), &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.bottom - r.top, 300);
    EXPECT_FLOAT_EQ(f.Left(), 1500);
    EXPECT_FLOAT_EQ(f.Top(), 750);
    EXPECT_FLOAT_EQ(f.Width(), 6000);
    EXPECT_FLOAT_EQ(f.Height(), 4500);
    f.SetWidth(3000);
    // A height of zero is accepted and gives a window no pixels high. Together with SetWidth it
    // also shows that setting one dimension leaves the left edge at 100.
    f.SetHeight(0);
    GetWindowRect(f.hWnd(), &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 0);
}

TEST(Forms, WithoutAWindowPlaceAndSizeReadAsTheWindowWillBeMade) {
    auto& keeper = tt::new_form("Keeper");  // so that unloading the form below does not end the program
    keeper.Load();
    struct Case {
        BorderStyle border;
        ScaleMode scale;
        float client_width, client_height;  // 0: the outer size gives it
    };
    const Case cases[] = {
        {BorderStyle::FixedSingle, ScaleMode::Twips, 0, 0},
        {BorderStyle::FixedSingle, ScaleMode::Twips, 9750, 3615},
        {BorderStyle::FixedSingle, ScaleMode::Pixels, 9750, 3615},
        {BorderStyle::None, ScaleMode::Pixels, 0, 0},
        {BorderStyle::None, ScaleMode::Twips, 4000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << static_cast<int>(c.border) << " scale "
                                        << static_cast<int>(c.scale) << " client " << c.client_width);
        auto& f = tt::new_form();
        f.border = c.border;
        f.scale_mode = c.scale;
        f.design_left = 1530;  // 102 pixels
        f.design_top = 757;    // 50.47 pixels: the window gets 50
        f.design_width = 6000;
        f.design_height = 4500;
        f.design_client_width = c.client_width;
        f.design_client_height = c.client_height;
        // Reads all six values afresh at each call, so the same list can be taken without a
        // window, with one, and after it is gone.
        auto geometry = [&f] {
            return std::vector<float>{f.Left(), f.Top(), f.Width(), f.Height(), f.ScaleWidth(), f.ScaleHeight()};
        };
        const std::vector<float> before = geometry();
        EXPECT_FLOAT_EQ(before[0], 1530);
        // The place reads back in whole pixels even before there is a window: 757 / 15 is 50.47,
        // cut to 50, and 50 * 15 = 750. The left edge, 1530, is exactly 102 pixels and stays as it
        // is.
        EXPECT_FLOAT_EQ(before[1], 750);
        f.Load();
        ASSERT_TRUE(IsWindow(f.hWnd()));
        // This compares floats exactly, with no tolerance, so the values worked out without a
        // window must match those of the real window to the last bit.
        EXPECT_EQ(geometry(), before) << "the same before and after Load";
        RECT cl;
        GetClientRect(f.hWnd(), &cl);
        EXPECT_GT(cl.right, 0);
        f.Unload();
        ASSERT_FALSE(f.Loaded());
        EXPECT_EQ(geometry(), before) << "and again once unloaded";
    }
}

TEST(Forms, CentredFormIsShownInTheMiddleOfTheScreen) {
    auto& f = tt::new_form();
    f.centred = true;
    // The design place is pixel 303, 157. On a 1024 by 768 screen the middle for this size is 312,
    // 234, so a form that kept its design place would fail there.
    f.design_left = 4545;
    f.design_top = 2355;
    f.design_width = 6000;
    f.design_height = 4500;
    f.Show();
    RECT r;
    GetWindowRect(f.hWnd(), &r);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 400) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 300) / 2);
}

TEST(Forms, LoadWithoutShowMakesAHiddenWindowAndRunsLoadOnce) {
    auto& f = tt::new_form();
    // Both flags start at the opposite of what is expected, so the test also fails if the load
    // handler never runs.
    bool window_during_load = false, visible_during_load = true;
    f.on_load = [&] {
        window_during_load = IsWindow(f.hWnd()) != FALSE;
        visible_during_load = IsWindowVisible(f.hWnd()) != FALSE;
        f.Move(0, 0, 3000, 3000);  // what a load handler may do while hidden
    };
    f.Load();
    EXPECT_TRUE(window_during_load);
    EXPECT_FALSE(visible_during_load);
    f.Load();
    // The queue is drained before the events are compared, so a late resize from the Move in the
    // handler, or a second load, would be in the list.
    ASSERT_TRUE(tt::settle(3000));
    EXPECT_TRUE(f.Loaded());
    EXPECT_TRUE(IsWindow(f.hWnd()));
    EXPECT_FALSE(IsWindowVisible(f.hWnd()));
    EXPECT_EQ(f.events, std::vector<std::string>{"load"});
}

TEST(Forms, ShowRaisesResizeThenActivateOnceEachAfterLoad) {
    auto& f = tt::new_form();
    f.Show();
    // The wait ends as soon as three events are there; settling afterwards gives a surplus fourth
    // one time to arrive and spoil the exact comparison.
    ASSERT_TRUE(tt::pump_until([&] { return f.events.size() >= 3; }, 3000));
    ASSERT_TRUE(tt::settle(3000));
    EXPECT_TRUE(IsWindowVisible(f.hWnd()));
    EXPECT_EQ(GetActiveWindow(), f.hWnd());
    EXPECT_EQ(f.events, (std::vector<std::string>{"load", "resize", "activate"}));

    f.events.clear();
    f.Show();  // already shown: nothing new
    f.Move(0, 0, 5000, 4000);
    ASSERT_TRUE(tt::settle(3000));
    // The single resize comes from Move. The second Show adds neither a resize nor an activate.
    EXPECT_EQ(f.events, std::vector<std::string>{"resize"});
}

TEST(Forms, MaximisedFormWithoutBorderCoversTheScreen) {
    auto& f = tt::new_form();
    f.border = BorderStyle::None;
    f.maximised = true;
    f.scale_mode = ScaleMode::Pixels;
    f.Show();
    ASSERT_TRUE(tt::settle(3000));
    EXPECT_FLOAT_EQ(f.ScaleWidth(), static_cast<float>(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_FLOAT_EQ(f.ScaleHeight(), static_cast<float>(GetSystemMetrics(SM_CYSCREEN)));
    // One resize only: the form must not report its normal size first and the maximised one after
    // it.
    EXPECT_EQ(f.events, (std::vector<std::string>{"load", "resize", "activate"}));
}

TEST(Forms, CloseRequestRaisesUnloadThenTerminateUnlessCancelled) {
    auto& keeper = tt::new_form("Keeper");  // stays loaded, so that no unload here ends the test program
    keeper.Load();
    auto& f = tt::new_form();
    // Makes Form_Unload set its cancel argument to -1, which must keep the form loaded and its
    // window visible.
    f.cancel_unload = true;
    f.Show();
    ASSERT_TRUE(tt::settle(3000));
    f.events.clear();
    // The handle is kept in a local because it is needed after the unload, to check that this very
    // window is gone.
    HWND h = f.hWnd();
    PostMessageW(h, WM_CLOSE, 0, 0);
    ASSERT_TRUE(tt::pump_until([&] { return !f.events.empty(); }, 3000));
    // The wait above ends at the first event, so the queue is drained to let a wrongly raised
    // terminate show up.
    ASSERT_TRUE(tt::settle(3000));
    EXPECT_EQ(f.events, std::vector<std::string>{"unload"});
    EXPECT_TRUE(f.Loaded());
    EXPECT_TRUE(IsWindowVisible(h));

    f.cancel_unload = false;
    f.events.clear();
    PostMessageW(h, WM_CLOSE, 0, 0);
    ASSERT_TRUE(tt::pump_until([&] { return !f.Loaded(); }, 3000));
    ASSERT_TRUE(tt::settle(3000));
    EXPECT_EQ(f.events, (std::vector<std::string>{"unload", "terminate"}));
    EXPECT_FALSE(f.Loaded());
    EXPECT_FALSE(IsWindow(h));
    EXPECT_TRUE(keeper.Loaded());
}

TEST(MessageBoxes, StyleAndTitleAsTheUserSeesThem) {
    struct Case {
        int32_t style;
        const char* title;
        const wchar_t* seen_title;
        bool icon;
    };
    const Case cases[] = {
        {0, "", L"Morvalen", false},
        {16, "", L"Morvalen", true},
        {16, "Fatal Error In Morvalen", L"Fatal Error In Morvalen", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The closer must exist before MsgBox is called, since that call does not return until the
        // box is closed. Its thread looks for the box every 20 ms for up to 5 seconds, reads it
        // and posts OK.
        tt::BoxCloser closer;
        int32_t result = toolkit::MsgBox("Hata Oluştu - 000\nikinci satır", c.style, c.title);
        // seen() joins the closer's thread first, so the result is complete and needs no lock. If
        // no box came in time, found is still false.
        const tt::SeenBox& seen = closer.seen();
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(seen.title, c.seen_title);
        EXPECT_EQ(seen.text, L"Hata Olu\u015ftu - 000\nikinci sat\u0131r");
        EXPECT_EQ(seen.icon, c.icon);
        // This needs a process with no form shown. Forms made by new_form are never deleted, so
        // the loop has to come before the Show below.
        EXPECT_EQ(seen.owner, toolkit::App::Window()) << "no form is shown";
    }

    // Over a shown topmost form the box is owned by it, so that it is not hidden behind the form.
    auto& f = tt::new_form();
    f.border = BorderStyle::None;
    f.maximised = true;
    f.Show();
    // Only the stacking order changes: the flags keep size, place and activation as they were.
    SetWindowPos(f.hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    ASSERT_TRUE(tt::settle(3000));
    ASSERT_EQ(GetActiveWindow(), f.hWnd());
    // A closer handles one box and its thread then ends, so this box needs a new one.
    tt::BoxCloser closer;
    toolkit::MsgBox("über dem Fenster", 16);
    // If no box was seen, the owner is still null and this comparison fails too, so found needs no
    // check of its own.
    EXPECT_EQ(closer.seen().owner, f.hWnd());
}
