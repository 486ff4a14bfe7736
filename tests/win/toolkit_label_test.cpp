// Labels: drawn by their form in their font, character set and colour, sized to their caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "tests/win/toolkit_support.h"
#include "toolkit/app.h"

namespace {

const COLORREF kBack = RGB(255, 255, 255);

// count takes in every pixel that differs from the background, blended glyph edges too; exact
// takes those in the pure text colour.
struct Ink {
    int count = 0, exact = 0;
    // Starts inside out so that the first pixel found sets all four sides. With a count of 0 it
    // holds no usable box.
    RECT box = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};  // bounding box of non-background pixels, inclusive
};

// The pixels of a screen area that are not the form's back colour.
Ink ink_in(HWND form, RECT area, COLORREF fore) {
    Ink ink;
    POINT o = tt::client_origin(form);
    // Reads the screen itself, so the window must be shown and painted first. The area's right and
    // bottom are exclusive, unlike those of the resulting box.
    const tt::ScreenShot shot(RECT{o.x + area.left, o.y + area.top, o.x + area.right, o.y + area.bottom});
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            COLORREF c = shot.at(o.x + x, o.y + y);
            if (c == kBack) continue;
            ++ink.count;
            if (c == fore) ++ink.exact;
            ink.box.left = std::min<LONG>(ink.box.left, x);
            ink.box.top = std::min<LONG>(ink.box.top, y);
            ink.box.right = std::max<LONG>(ink.box.right, x);
            ink.box.bottom = std::max<LONG>(ink.box.bottom, y);
        }
    return ink;
}

// Borderless and white, 600 x 200 pixels; labels on it are placed in twips.
tt::RecordingForm& label_form() {
    auto& f = tt::new_form("Labels");
    f.border = toolkit::BorderStyle::None;
    f.back_color = kBack;
    f.scale_mode = toolkit::ScaleMode::Twips;
    f.design_width = 600 * 15;
    f.design_height = 200 * 15;
    return f;
}

// Takes 15 twips to the pixel and rounds to the nearest: 150 gives 10, 120 gives 8.
int px(float twips) { return static_cast<int>(std::lround(twips / 15)); }

}  // namespace

TEST(Labels, CaptionInItsFontCharacterSetAndColourSizedToTheText) {
    auto& f = label_form();
    auto& hint = *new toolkit::Label(f);
    hint.caption = "F1 = Yardım - F10 Çıkış";
    hint.font.charset = 162;
    hint.fore_color = RGB(200, 0, 0);
    hint.left = 150;  // twips of the form: 10 pixels
    hint.top = 120;
    f.Show();
    tt::pump_for(300);

    // The test sets no size, so a positive one is what the label took from its caption.
    ASSERT_GT(hint.width, 0);
    ASSERT_GT(hint.height, 0);
    // The far edges are rounded from the sum of place and size, not from two separately rounded
    // parts.
    const RECT cell = {px(hint.left), px(hint.top), px(hint.left + hint.width), px(hint.top + hint.height)};
    EXPECT_EQ(cell.left, 10);
    EXPECT_EQ(cell.top, 8);
    const Ink inside = ink_in(f.hWnd(), cell, hint.fore_color);
    EXPECT_GT(inside.exact, 20) << "drawn in its colour";
    EXPECT_LE(inside.box.left, cell.left + 2);
    const Ink all = ink_in(f.hWnd(), RECT{0, 0, 600, 100}, hint.fore_color);
    // The wider area contains the cell, so equal counts mean that no ink lies beyond it.
    EXPECT_EQ(all.count, inside.count) << "nothing drawn outside the label";

    // The same text drawn by GDI in the label's font: the Turkish letters came through.
    HDC screen = GetDC(nullptr);
    // A new memory context holds a 1 x 1 monochrome bitmap, so one of the cell's size in the
    // screen's format has to be selected before drawing.
    HDC mem = CreateCompatibleDC(screen);
    const int w = cell.right - cell.left, h = cell.bottom - cell.top;
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old_bmp = SelectObject(mem, bmp);
    // The size is in hundredths of a point, hence 7200 for 72 points an inch: 8.25 points at 96
    // dpi give 825 * 96 / 7200 = 11 pixels. The minus sign asks for character height instead of
    // cell height.
    HFONT font = CreateFontW(-MulDiv(825, GetDeviceCaps(screen, LOGPIXELSY), 7200), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                             FALSE, 162, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                             L"MS Sans Serif");
    HGDIOBJ old_font = SelectObject(mem, font);
    RECT all_of_it = {0, 0, w, h};
    HBRUSH white = CreateSolidBrush(kBack);
    FillRect(mem, &all_of_it, white);
    DeleteObject(white);
    SetBkMode(mem, TRANSPARENT);
    SetTextColor(mem, hint.fore_color);
    // Escapes keep the reference text independent of how the compiler reads the source file's
    // encoding.
    const wchar_t text[] = L"F1 = Yard\u0131m - F10 \u00c7\u0131k\u0131\u015f";
    SIZE extent = {};
    GetTextExtentPoint32W(mem, text, lstrlenW(text), &extent);
    // Sized to the text as GDI measures it; where its ink ends inside that depends on the font the system
    // substitutes for the face (with a serif installed, Wine's fallback leaves a wider trailing blank).
    EXPECT_EQ(extent.cx, w);
    EXPECT_EQ(extent.cy, h);
    DrawTextW(mem, text, -1, &all_of_it, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
    POINT o = tt::client_origin(f.hWnd());
    const tt::ScreenShot shot(RECT{o.x + cell.left, o.y + cell.top, o.x + cell.right, o.y + cell.bottom});
    // Compares the whole cell, background and blended edges included, so font, place and smoothing
    // must all agree.
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (GetPixel(mem, x, y) != shot.at(o.x + cell.left + x, o.y + cell.top + y)) ++differ;
    EXPECT_EQ(differ, 0);
    // The former objects go back first, because GDI objects must not be deleted while selected
    // into a context.
    SelectObject(mem, old_font);
    SelectObject(mem, old_bmp);
    DeleteObject(font);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

TEST(Labels, NewCaptionIsDrawnAndRefitted) {
    auto& f = label_form();
    auto& l = *new toolkit::Label(f);
    l.caption = "kısa";
    l.font.charset = 162;
    f.Show();
    tt::pump_for(200);
    // Kept before the caption changes, as the label's width is refitted afterwards.
    const float short_width = l.width;
    l.SetCaption("çok daha uzun bir metin");
    tt::pump_for(200);
    // The new caption has 23 characters against 4, so a threefold width leaves room for narrow
    // letters.
    EXPECT_GT(l.width, short_width * 3);
    const Ink ink = ink_in(f.hWnd(), RECT{0, 0, 600, 100}, l.fore_color);
    // The box is inclusive, so its last column must be below the width; ending within four pixels
    // of it shows the new text was drawn to its end.
    EXPECT_GE(ink.box.right, px(l.width) - 4);
    EXPECT_LT(ink.box.right, px(l.width));
}

TEST(Labels, TransparentLabelLetsWhatLiesBeneathShowThrough) {
    // The upper label has nothing but blanks, so any ink found belongs to the one beneath. In the
    // opaque pass the count must be 0, which also requires the upper label's fill to match the
    // form's white.
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent);
        auto& f = label_form();
        auto& under = *new toolkit::Label(f);
        under.caption = "IIIIIIII";
        under.fore_color = RGB(200, 0, 0);
        auto& over = *new toolkit::Label(f);  // drawn after `under`, at the same place
        over.caption = "                    ";
        over.transparent = transparent;
        f.Show();
        tt::pump_for(300);
        const Ink ink = ink_in(f.hWnd(), RECT{0, 0, 200, 40}, under.fore_color);
        if (transparent)
            EXPECT_GT(ink.count, 10);
        else
            EXPECT_EQ(ink.count, 0);
    }
}
