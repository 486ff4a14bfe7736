// Hosts that treat the preview pane roughly: whatever the host does, the preview process ends within one
// timer interval and its unload, with exit code 0, leaves no pane in any window and never shows a box.
#include "harness.h"

#include <string>

using namespace e2e;

namespace {

// One tick of the preview's 400 ms timer, the unload and the end of the process, with room for Wine's
// slower start of a timer right after the load.
constexpr DWORD kTickAndUnload = 400 + 1600;
constexpr DWORD kFromStart = kTickAndUnload + 1000;  // the start and the load as well
constexpr DWORD kWait = 15000;

// A window of process pid anywhere below parent.
HWND window_of_below(HWND parent, DWORD pid) {
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        if (owner == pid) return h;
        if (HWND below = window_of_below(h, pid)) return below;
    }
    return nullptr;
}

struct Search {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK search_top(HWND top, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD owner = 0;
    GetWindowThreadProcessId(top, &owner);
    if (owner != s->pid) s->found = window_of_below(top, s->pid);
    return s->found ? FALSE : TRUE;
}

// A window of process pid in any top-level window of another process (a pane left behind).
HWND pane_anywhere(DWORD pid) {
    Search s{pid, nullptr};
    EnumWindows(search_top, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// Ends within the bound with 0, pumping this thread's messages (its windows may be the host), and no window
// of it (a failure box above all) was seen visible on its own meanwhile.
testing::AssertionResult ends_quietly(Process& p, DWORD bound_ms) {
    std::wstring seen;
    pump_until(
        [&] {
            for (HWND h : visible_windows_of(p.pid()))
                if (seen.empty()) seen = info(h).cls + L" '" + info(h).title + L"'";
            return !p.running();
        },
        bound_ms);
    testing::AssertionResult end = p.ends(0);
    if (!end) return end;
    if (!seen.empty()) return testing::AssertionFailure() << "it showed a window of class " << std::string(seen.begin(), seen.end());
    if (HWND left = pane_anywhere(p.pid())) return testing::AssertionFailure() << "a pane stayed in window " << left;
    return testing::AssertionSuccess();
}

}  // namespace

TEST(HostilePreviewHosts, AHundredCloseMessagesInARowEndThePreviewAtTheNextTick) {
    OwnWindow host(L"Preview host", true, {100, 100, 252, 212});
    Process p("morvalen.exe", preview_args(host.hwnd()));
    HWND pane = nullptr;
    ASSERT_TRUE(pump_until([&] { return (pane = window_of_below(host.hwnd(), p.pid())) != nullptr; }, kWait))
        << "the pane never came into the host window";
    for (int k = 0; k < 100; ++k) {
        DWORD_PTR answer = 1;
        ASSERT_TRUE(SendMessageTimeoutW(pane, WM_CLOSE, 0, 0, SMTO_NORMAL, 5000, &answer)) << "message " << k;
        EXPECT_EQ(answer, 0u) << "message " << k;
        if (k == 0) {
            EXPECT_EQ(window_of_below(host.hwnd(), p.pid()), nullptr) << "the first close takes the pane out";
        }
    }
    EXPECT_TRUE(ends_quietly(p, kTickAndUnload));
    EXPECT_TRUE(IsWindow(host.hwnd()));
    EXPECT_EQ(GetWindow(host.hwnd(), GW_CHILD), nullptr);
}

TEST(HostilePreviewHosts, AHostWindowDestroyedWhileThePaneIsPlacedEndsThePreview) {
    struct Case {
        const char* name;
        bool wait_for_pane;  // destroy once the pane shows in it, else right after the start
    };
    for (const Case c : {Case{"right after the start", false}, Case{"as the pane arrives", true}}) {
        SCOPED_TRACE(c.name);
        auto* host = new OwnWindow(L"Preview host", true, {100, 100, 252, 212});
        Process p("morvalen.exe", preview_args(host->hwnd()));
        ASSERT_TRUE(p.started());
        if (c.wait_for_pane) {
            ASSERT_TRUE(pump_until([&] { return window_of_below(host->hwnd(), p.pid()) != nullptr; }, kWait));
        }
        delete host;  // DestroyWindow, no close message
        EXPECT_TRUE(ends_quietly(p, c.wait_for_pane ? kTickAndUnload : kFromStart));
    }
}

TEST(HostilePreviewHosts, AKilledHostProcessEndsThePreview) {
    const std::string handle_file = build_dir() + "\\preview-host-handle.txt";
    DeleteFileA(handle_file.c_str());
    Process host("preview_host.exe", handle_file);
    ASSERT_TRUE(host.started());
    std::string text;
    ASSERT_TRUE(wait_until([&] { return !(text = read_file(handle_file)).empty(); }, kWait)) << "no host window";
    const HWND host_window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::stoul(text)));
    Process p("morvalen.exe", "/p " + text);
    ASSERT_TRUE(wait_until([&] { return window_of_below(host_window, p.pid()) != nullptr; }, kWait))
        << "the pane never came into the host window";
    ASSERT_TRUE(TerminateProcess(host.handle(), 9));
    ASSERT_EQ(WaitForSingleObject(host.handle(), kWait), WAIT_OBJECT_0);
    EXPECT_TRUE(ends_quietly(p, kTickAndUnload));
}

TEST(HostilePreviewHosts, AHandleThatNamesNoWindowEndsThePreviewAtTheFirstTick) {
    HWND gone;
    {
        OwnWindow w(L"Gone host", false);
        gone = w.hwnd();
    }
    ASSERT_FALSE(IsWindow(gone));
    for (const std::string& args : {preview_args(gone), std::string("/p 1"), std::string("/p 2147483647")}) {
        SCOPED_TRACE(args);
        Process p("morvalen.exe", args);
        EXPECT_TRUE(ends_quietly(p, kFromStart));
    }
}
