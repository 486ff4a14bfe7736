// The viewer window as the OS sees it.
#include <gtest/gtest.h>

#include "harness.h"

using namespace e2e;

namespace {

const wchar_t kTitle[] = L"Morvalen Ekran Koruyucusu";

bool viewer_shown(const WindowInfo& w) { return visible_form(w) && w.title == kTitle; }

}  // namespace

TEST(ViewerWindow, CoversThePrimaryScreenWithoutFrameTopmostAndOffTheTaskBar) {
    Process saver("morvalen.exe", "/s");
    HWND form = wait_window(saver.pid(), viewer_shown, 15000);
    ASSERT_NE(form, nullptr);
    Sleep(300);
    WindowInfo w = info(form);
    EXPECT_EQ(w.rect.left, 0);
    EXPECT_EQ(w.rect.top, 0);
    EXPECT_EQ(w.rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(w.rect.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(w.style & WS_CAPTION, 0) << std::hex << w.style;
    EXPECT_EQ(w.style & (WS_THICKFRAME | WS_BORDER | WS_DLGFRAME), 0);
    EXPECT_NE(w.ex_style & WS_EX_TOPMOST, 0);
    EXPECT_EQ(w.ex_style & WS_EX_APPWINDOW, 0);
    EXPECT_NE(w.ex_style & WS_EX_TOOLWINDOW, 0);  // off the task list
    ASSERT_NE(w.owner, nullptr);                  // owned by the hidden application window
    EXPECT_FALSE(IsWindowVisible(w.owner));
    RECT client;
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, w.rect.right - w.rect.left);  // no frame: client and outer rectangle agree

    CURSORINFO ci = {};
    ci.cbSize = sizeof ci;
    ASSERT_TRUE(GetCursorInfo(&ci));
    EXPECT_EQ(ci.flags & CURSOR_SHOWING, 0u) << "the cursor is hidden while the saver runs";
}
