// The command line as the host passes it: which window starts, and what ends at once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "harness.h"

using namespace e2e;

namespace {

const DWORD kWait = 15000;

// Closes a saver window from outside and waits for its process to end.
void close_and_wait(Process& p, HWND form) {
    PostMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_TRUE(p.ends(kWait));
}

}  // namespace

TEST(StartUp, AnEmptyTextAndRunModeShowTheViewer) {
    for (const char* args : {"", "/s", "/S 5678"}) {
        SCOPED_TRACE(std::string("args \"") + args + "\"");
        Process p("morvalen.exe", args);
        HWND form = wait_window(p.pid(), saver_form, kWait);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(info(form).style & WS_CAPTION, 0) << "the viewer, not the settings window";
        EXPECT_EQ(visible_windows_of(p.pid()).size(), 1u);
        close_and_wait(p, form);
    }
}

// Any top-level window titled as the saver's, of whichever program, visible or not, keeps a second
// run from starting.
TEST(StartUp, RunModeShowsNothingWhileAWindowHasTheSaversTitle) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>()> make_blocker;
    };
    auto other_instance = [](const char* args) {
        return [args]() -> std::shared_ptr<void> {
            auto p = std::make_shared<Process>("morvalen.exe", args);
            EXPECT_NE(wait_window(p->pid(), saver_form, kWait), nullptr);
            return p;
        };
    };
    auto own_window = [](bool visible) {
        return [visible]() -> std::shared_ptr<void> { return std::make_shared<OwnWindow>(kSaverTitle, visible); };
    };
    const Case cases[] = {
        {"another instance's viewer", other_instance("/s")},
        {"another instance's settings window", other_instance("/c")},
        {"another program's hidden window", own_window(false)},
        {"another program's visible window", own_window(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<void> blocker = c.make_blocker();
        ASSERT_FALSE(HasFatalFailure());
        Process second("morvalen.exe", "/s");
        EXPECT_TRUE(ends_showing_nothing(second, kWait));
    }
}

TEST(StartUp, TextsThatAreNoModeEndAtOnceWithoutAWindow) {
    for (const char* args : {"/x", "s", "/"}) {
        SCOPED_TRACE(args);
        Process p("morvalen.exe", args);
        EXPECT_TRUE(ends_showing_nothing(p, kWait));
    }
}

// A handle that names no window: the preview pane goes nowhere and its first tick ends the program; the
// password change returns at once (Wine's mpr shows no dialog).
TEST(StartUp, PreviewAndPasswordModesWithAStrangeHandleEndWithoutAWindow) {
    for (const char* args : {"/p 1234", "/a 1234"}) {
        SCOPED_TRACE(args);
        Process p("morvalen.exe", args);
        EXPECT_TRUE(ends_showing_nothing(p, kWait));
    }
}

TEST(StartUp, AHandleBeyondThirtyTwoBitsIsReportedAndEndsTheProgramOnceTheBoxIsClosed) {
    Process p("morvalen.exe", "/p 12345678901");
    HWND box = wait_window(p.pid(), dialog, kWait);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(info(box).title, L"Morvalen");
    EXPECT_EQ(dialog_text(box), L"Run-time error '6':\n\nOverflow");
    EXPECT_TRUE(wait_until([&] { return dialog_shows_icon(box, IDI_HAND); }, 5000)) << "the stop icon";
    EXPECT_EQ(visible_buttons(box), 1) << "OK only";
    EXPECT_EQ(visible_windows_of(p.pid()).size(), 1u) << "the box is all that shows";

    EXPECT_FALSE(p.wait_exit(1000)) << "the program waits for the box";
    press_ok(box);
    bool another = false;
    EXPECT_TRUE(wait_until(
        [&] {
            for (HWND h : visible_windows_of(p.pid()))
                if (h != box) another = true;
            return !p.running();
        },
        kWait));
    EXPECT_TRUE(p.ends(0));
    EXPECT_FALSE(another) << "nothing shows after the box";
}
