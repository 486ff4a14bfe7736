// Small helpers for the toolkit's Windows-side tests: bounded message pumping, screen pixels,
// a form that records its events, and a second thread that reads and closes a message box.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/form.h"

namespace tt {

// Milliseconds on a steady clock (GetTickCount64 is beyond the Windows version the build targets).
inline uint64_t now_ms() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Dispatches this thread's messages until done() holds or the time is up; true when done() held.
inline bool pump_until(const std::function<bool()>& done, DWORD timeout_ms) {
    const uint64_t end = now_ms() + timeout_ms;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done && done()) return true;
        const uint64_t now = now_ms();
        if (now >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now < 10 ? end - now : 10), QS_ALLINPUT);
    }
}

inline void pump_for(DWORD ms) { pump_until(nullptr, ms); }

// Dispatches until this thread has nothing left to handle: no posted, sent, input or paint message
// waiting, after a marker posted last has come through (so everything queued before it has). A running
// timer never stops asking, so its ticks are dispatched but not waited out. For checks that something
// did not happen; false when the queue never drained within the time.
inline bool settle(DWORD timeout_ms) {
    static const UINT marker = RegisterWindowMessageW(L"MorvalenTestSettle");
    bool marker_seen = false;
    PostThreadMessageW(GetCurrentThreadId(), marker, 0, 0);
    const uint64_t end = now_ms() + timeout_ms;
    int quiet_rounds = 0;
    for (;;) {
        MSG msg;
        bool any = false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != WM_TIMER) any = true;
            if (msg.hwnd == nullptr && msg.message == marker) {
                marker_seen = true;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Two quiet rounds in a row: the platform may queue a message in answer to the last one.
        quiet_rounds = !any && marker_seen && HIWORD(GetQueueStatus(QS_ALLINPUT & ~QS_TIMER)) == 0 ? quiet_rounds + 1 : 0;
        if (quiet_rounds >= 2) return true;
        if (now_ms() >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

inline COLORREF screen_pixel(int x, int y) {
    HDC dc = GetDC(nullptr);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(nullptr, dc);
    return c;
}

// A screen area copied in one go: reading pixels one by one from the screen is slow under Wine.
class ScreenShot {
public:
    explicit ScreenShot(RECT area) : area_(area) {
        const int w = area.right - area.left, h = area.bottom - area.top;
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        HDC screen = GetDC(nullptr);
        HDC mem = CreateCompatibleDC(screen);
        void* bits = nullptr;
        HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
        GdiFlush();
        const auto* px = static_cast<const uint32_t*>(bits);
        pixels_.assign(px, px + static_cast<size_t>(w) * h);
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
        ReleaseDC(nullptr, screen);
    }
    // x, y on the screen, inside the area.
    COLORREF at(int x, int y) const {
        const uint32_t p = pixels_[static_cast<size_t>(y - area_.top) * (area_.right - area_.left) + (x - area_.left)];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

private:
    RECT area_;
    std::vector<uint32_t> pixels_;
};

// The screen position of a window's client-area corner.
inline POINT client_origin(HWND hwnd) {
    POINT p = {0, 0};
    ClientToScreen(hwnd, &p);
    return p;
}

inline std::wstring class_of(HWND hwnd) {
    wchar_t buf[128] = {};
    GetClassNameW(hwnd, buf, 128);
    return buf;
}

inline std::wstring text_of(HWND hwnd) {
    wchar_t buf[1024] = {};
    GetWindowTextW(hwnd, buf, 1024);
    return buf;
}

// The visible message boxes (#32770) of this process.
inline std::vector<HWND> message_boxes() {
    struct Acc {
        std::vector<HWND> out;
        static BOOL CALLBACK add(HWND h, LPARAM lp) {
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            if (pid == GetCurrentProcessId() && IsWindowVisible(h) && class_of(h) == L"#32770")
                reinterpret_cast<Acc*>(lp)->out.push_back(h);
            return TRUE;
        }
    } acc;
    EnumWindows(&Acc::add, reinterpret_cast<LPARAM>(&acc));
    return acc.out;
}

struct SeenBox {
    bool found = false;
    std::wstring title, text;
    bool icon = false;
    HWND owner = nullptr;
};

inline SeenBox read_box(HWND dlg) {
    SeenBox s;
    s.found = true;
    s.title = text_of(dlg);
    wchar_t buf[2048] = {};
    GetDlgItemTextW(dlg, 0xFFFF, buf, 2048);
    s.text = buf;
    s.owner = GetWindow(dlg, GW_OWNER);
    // The box keeps its icon control even without an icon; what counts is whether it holds one.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (class_of(c) == L"Static" && (GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
            SendMessageW(c, STM_GETICON, 0, 0) != 0)
            s.icon = true;
    return s;
}

// From a second thread: waits for this process's message box, reads it, then presses OK.
class BoxCloser {
public:
    explicit BoxCloser(DWORD wait_ms = 5000, DWORD hold_ms = 0)
        : thread_([this, wait_ms, hold_ms] {
              const uint64_t end = now_ms() + wait_ms;
              while (now_ms() < end) {
                  std::vector<HWND> boxes = message_boxes();
                  if (!boxes.empty()) {
                      seen_ = read_box(boxes.front());
                      Sleep(hold_ms);
                      boxes_while_held_ = message_boxes().size();
                      PostMessageW(boxes.front(), WM_COMMAND, IDOK, 0);
                      return;
                  }
                  Sleep(20);
              }
          }) {}
    ~BoxCloser() { join(); }
    void join() {
        if (thread_.joinable()) thread_.join();
    }
    const SeenBox& seen() {
        join();
        return seen_;
    }
    size_t boxes_while_held() {
        join();
        return boxes_while_held_;
    }

private:
    SeenBox seen_;
    size_t boxes_while_held_ = 0;
    std::thread thread_;
};

// A form that notes its events in order.
class RecordingForm : public toolkit::Form {
public:
    explicit RecordingForm(std::string caption_text = "Recording") : Form(std::move(caption_text)) {}
    std::vector<std::string> events;
    std::function<void()> on_load;
    std::function<void()> on_resize;
    bool cancel_unload = false;

protected:
    void Form_Load() override {
        events.push_back("load");
        if (on_load) on_load();
    }
    void Form_Resize() override {
        events.push_back("resize");
        if (on_resize) on_resize();
    }
    void Form_Activate() override { events.push_back("activate"); }
    void Form_Deactivate() override { events.push_back("deactivate"); }
    void Form_Unload(int16_t& cancel) override {
        events.push_back("unload");
        if (cancel_unload) cancel = -1;
    }
    void Form_Terminate() override { events.push_back("terminate"); }
};

// Forms live until the test process ends: a window must never outlive its object, and unloading
// the last form would end the process.
template <class T = RecordingForm, class... A>
T& new_form(A&&... args) {
    return *new T(std::forward<A>(args)...);
}

}  // namespace tt
