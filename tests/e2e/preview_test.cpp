// The preview pane ("/p HWND") in a host window that the test itself owns: placed, drawn, closed, orphaned.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "harness.h"

using namespace e2e;

namespace {

const DWORD kWait = 15000;

using Clock = std::chrono::steady_clock;
long long ms_since(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

std::string narrow_ascii(const wchar_t* w) {
    std::string s;
    for (; *w; ++w) s += static_cast<char>(*w);
    return s;
}

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// The pane's lines as the program should draw them: black, the white lines and the red one at their twips
// places (15 twips per pixel here), each in its font, fitted to its text.
struct Line {
    const wchar_t* text;
    int size_centi_pt;
    bool bold;
    COLORREF colour;
    int left_twips, top_twips, stored_width, stored_height;
};
const Line kLines[] = {
    {L"Morvalen", 1425, false, RGB(255, 255, 255), 480, 0, 1335, 315},
    {L"Ekran Koruyucu", 975, false, RGB(255, 255, 255), 480, 720, 1305, 225},
    {L"( Ver.1.0.0.3 )", 975, false, RGB(255, 255, 255), 600, 960, 1020, 225},
    {L"example.com", 1425, true, RGB(255, 0, 0), 240, 1320, 1635, 330},
};

struct Ink {
    int count = 0;
    RECT box = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};  // inclusive
    void add(int x, int y) {
        ++count;
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x);
        box.bottom = std::max<LONG>(box.bottom, y);
    }
};

struct PlacedLine {
    const Line* line;
    RECT cell;  // the label fitted to its text, pane pixels
    Ink ink;    // where GDI puts its ink, drawn alone on black
};

// Each line drawn by GDI alone, in its font, at its twips place: its cell and where its ink lies.
std::vector<PlacedLine> expected_lines(int w, int h, bool report_sizes) {
    std::vector<PlacedLine> out;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old_bmp = SelectObject(mem, bmp);
    SetBkMode(mem, TRANSPARENT);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY), tpp = 1440 / dpi;
    for (const Line& l : kLines) {
        RECT all = {0, 0, w, h};
        FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        HFONT font = CreateFontW(-MulDiv(l.size_centi_pt, dpi, 7200), 0, 0, 0, l.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                 FALSE, FALSE, 162, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH, L"Times New Roman");
        HGDIOBJ old_font = SelectObject(mem, font);
        SIZE extent = {};
        GetTextExtentPoint32W(mem, l.text, lstrlenW(l.text), &extent);
        if (report_sizes)
            std::cout << "fitted label \"" << narrow_ascii(l.text) << "\": " << extent.cx * tpp << " by "
                      << extent.cy * tpp << " twips (stored " << l.stored_width << " by " << l.stored_height << ")\n";
        PlacedLine p{&l, {l.left_twips / tpp, l.top_twips / tpp, 0, 0}, {}};
        p.cell.right = p.cell.left + extent.cx;
        p.cell.bottom = p.cell.top + extent.cy;
        SetTextColor(mem, l.colour);
        DrawTextW(mem, l.text, -1, &p.cell, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
        SelectObject(mem, old_font);
        DeleteObject(font);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (GetPixel(mem, x, y) != RGB(0, 0, 0)) p.ink.add(x, y);
        out.push_back(p);
    }
    SelectObject(mem, old_bmp);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return out;
}

bool inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// What the screen shows in the pane: black but for the lines, each in its own colour (smoothed edges are
// shades of it), its ink where GDI puts it, to a pixel (the pane's own device context smooths text otherwise
// than a memory bitmap, so the shades themselves are not compared).
std::string pane_mismatch(const Image& shown, const std::vector<PlacedLine>& lines) {
    std::vector<Ink> ink(lines.size());
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const uint32_t c = shown.at(x, y);
            if (c == 0) continue;
            size_t i = 0;
            while (i < lines.size() && !inside(lines[i].cell, x, y)) ++i;
            if (i == lines.size()) {
                char colour[16];
                std::snprintf(colour, sizeof colour, "%06x", c);
                return "ink outside every line at " + std::to_string(x) + "," + std::to_string(y) + ": " + colour;
            }
            const uint32_t r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
            const bool white = lines[i].line->colour == RGB(255, 255, 255);
            if (white ? !(r == g && g == b) : (g != 0 || b != 0))
                return "a pixel of another colour in line " + std::to_string(i);
            ink[i].add(x, y);
        }
    for (size_t i = 0; i < lines.size(); ++i) {
        const RECT& want = lines[i].ink.box;
        const RECT& got = ink[i].box;
        if (ink[i].count < lines[i].ink.count / 2) return "line " + std::to_string(i) + " is missing";
        if (std::abs(got.left - want.left) > 1 || std::abs(got.top - want.top) > 1 ||
            std::abs(got.right - want.right) > 1 || std::abs(got.bottom - want.bottom) > 1)
            return "line " + std::to_string(i) + " is out of place";
    }
    return "";
}

}  // namespace

TEST(PreviewPane, FillsTheHostsClientAreaWithTheLinesAndLeavesAtOnceOnTheHostsClose) {
    const struct {
        SIZE size;
        size_t lines_shown;  // the first ones; the others lie below the pane
    } cases[] = {
        {{152, 112}, 4},
        {{300, 200}, 4},
        {{90, 60}, 2},  // smaller than the lines: they keep their places, cut at the right and the bottom edge
    };
    for (const auto& c : cases) {
        const SIZE size = c.size;
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        auto host = preview_host(size.cx, size.cy);
        RECT host_client;
        GetClientRect(host->hwnd(), &host_client);
        ASSERT_EQ(width(host_client), size.cx);
        ASSERT_EQ(height(host_client), size.cy);
        Preview v(host->hwnd());
        ASSERT_NE(v.pane, nullptr) << "the pane came into the host";

        const WindowInfo pane = info(v.pane);
        EXPECT_EQ(pane.cls, L"MorvalenPicture");
        EXPECT_NE(pane.style & WS_CHILD, 0);
        EXPECT_TRUE(IsWindowVisible(v.pane));
        EXPECT_EQ(children_of(host->hwnd()).size(), 1u);
        const RECT placed = rect_in(v.pane, host->hwnd());
        EXPECT_EQ(placed.left, 0);
        EXPECT_EQ(placed.top, 0);
        EXPECT_EQ(width(placed), size.cx);
        EXPECT_EQ(height(placed), size.cy);
        EXPECT_TRUE(visible_windows_of(v.p.pid()).empty()) << "the preview form stays hidden";

        // What the screen shows: black, the white lines and the red line at their places, nothing else.
        const std::vector<PlacedLine> lines = expected_lines(size.cx, size.cy, size.cx == 152);
        for (size_t i = 0; i < lines.size(); ++i)
            if (i < c.lines_shown)
                ASSERT_GT(lines[i].ink.count, 50) << i;
            else
                ASSERT_EQ(lines[i].ink.count, 0) << i;
        std::string mismatch;
        EXPECT_TRUE(pump_until(
            [&] {
                mismatch = pane_mismatch(grab_screen(client_on_screen(host->hwnd())), lines);
                return mismatch.empty();
            },
            5000))
            << mismatch;

        const auto closed = Clock::now();
        EXPECT_EQ(SendMessageW(v.pane, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(pane_of(host->hwnd(), v.p.pid()), nullptr) << "out of the host at once";
        EXPECT_TRUE(IsWindow(v.pane)) << "moved, not destroyed";
        EXPECT_TRUE(v.ends_cleanly());
        std::cout << "host's close to the end of the process: " << ms_since(closed) << " ms\n";
    }
}

TEST(PreviewPane, TwoClosesBeforeATickAreAnsweredAlike) {
    auto host = preview_host(152, 112);
    Preview v(host->hwnd());
    ASSERT_NE(v.pane, nullptr);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SendMessageW(v.pane, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(pane_of(host->hwnd(), v.p.pid()), nullptr);
        EXPECT_TRUE(IsWindow(v.pane));
    }
    EXPECT_TRUE(v.ends_cleanly());
}

TEST(PreviewPane, AHostWindowThatGoesWithoutClosingThePaneEndsThePreview) {
    auto host = preview_host(152, 112);
    Preview v(host->hwnd());
    ASSERT_NE(v.pane, nullptr);
    const auto gone = Clock::now();
    host.reset();
    EXPECT_TRUE(v.ends_cleanly());
    std::cout << "host window's end to the end of the process: " << ms_since(gone) << " ms\n";
}

TEST(PreviewPane, AHostResizedAfterTheLoadLeavesThePaneItsSize) {
    auto host = preview_host(152, 112);
    Preview v(host->hwnd());
    ASSERT_NE(v.pane, nullptr);
    SetWindowPos(host->hwnd(), nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    RECT grown;
    GetClientRect(host->hwnd(), &grown);
    ASSERT_GT(width(grown), 152);
    // The saver's thread has seen everything before this returns; then a tick or two go by.
    SendMessageW(v.pane, WM_NULL, 0, 0);
    pump_messages(900);
    ASSERT_TRUE(v.p.running());
    const RECT placed = rect_in(v.pane, host->hwnd());
    EXPECT_EQ(width(placed), 152);
    EXPECT_EQ(height(placed), 112);
    EXPECT_EQ(pane_of(host->hwnd(), v.p.pid()), v.pane);
    SendMessageW(v.pane, WM_CLOSE, 0, 0);
    EXPECT_TRUE(v.ends_cleanly());
}

TEST(PreviewPane, WithoutAHandleItEndsAfterItsFirstTickShowingNothing) {
    for (const char* args : {"/p", "/p:1234"}) {
        SCOPED_TRACE(args);
        const auto started = Clock::now();
        Process p("morvalen.exe", args);
        // With no host the pane becomes a top-level window of 0 by 0 pixels: visible in itself, it shows nothing.
        bool shown = false;
        wait_until(
            [&] {
                for (HWND h : visible_windows_of(p.pid())) {
                    const RECT r = info(h).rect;
                    if (width(r) > 0 && height(r) > 0) shown = true;
                }
                return !p.running();
            },
            kWait);
        EXPECT_TRUE(p.ends(0));
        EXPECT_FALSE(shown);
        std::cout << args << ": ended " << ms_since(started) << " ms after the start\n";
    }
}

TEST(PreviewPane, RunModeShowsNothingWhileAPreviewFormIsLoaded) {
    auto host = preview_host(152, 112);
    Preview v(host->hwnd());
    ASSERT_NE(v.pane, nullptr);
    Process run("morvalen.exe", "/s");
    bool seen = false;
    pump_until(
        [&] {
            if (!visible_windows_of(run.pid()).empty()) seen = true;
            return !run.running();
        },
        kWait);
    EXPECT_TRUE(run.ends(0));
    EXPECT_FALSE(seen);
    EXPECT_EQ(pane_of(host->hwnd(), v.p.pid()), v.pane) << "the preview goes on";
    SendMessageW(v.pane, WM_CLOSE, 0, 0);
    EXPECT_TRUE(v.ends_cleanly());
}
