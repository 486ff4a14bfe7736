// Labels that lie on a picture control, and a picture control whose inner scale is twips: the labels are
// drawn by the control, at their twips places, and go wherever the control's window goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "tests/win/toolkit_support.h"
#include "toolkit/app.h"

namespace {

// Three distinct colours, so that a pixel tells whether the form, the picture or a label's text is
// seen there.
const COLORREF kFormBack = RGB(0, 0, 160), kPaneBack = RGB(0, 0, 0), kInk = RGB(255, 255, 255);

// Uses the toolkit's own ratio, for heights as well as widths. At 15 twips to the pixel, 2055
// gives 137 and 1680 gives 112.
int px(float twips) { return static_cast<int>(std::lround(twips / toolkit::TwipsPerPixelX())); }

struct Box {
    int count = 0;
    // Inside out until the first match; not meaningful while count is 0.
    RECT box = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};  // inclusive
};

// Pixels of the colour within area (client pixels of hwnd).
Box pixels_of(HWND hwnd, RECT area, COLORREF colour) {
    Box b;
    POINT o = tt::client_origin(hwnd);
    const tt::ScreenShot shot(RECT{o.x + area.left, o.y + area.top, o.x + area.right, o.y + area.bottom});
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (shot.at(o.x + x, o.y + y) == colour) {
                ++b.count;
                b.box.left = std::min<LONG>(b.box.left, x);
                b.box.top = std::min<LONG>(b.box.top, y);
                b.box.right = std::max<LONG>(b.box.right, x);
                b.box.bottom = std::max<LONG>(b.box.bottom, y);
            }
    return b;
}

// Each member is the parent of the next, so their order of declaration must stay.
struct Pane {
    tt::RecordingForm& form = tt::new_form("Pane");
    toolkit::PictureBox& pic = *new toolkit::PictureBox(form);
    toolkit::Label& label = *new toolkit::Label(pic);
    Pane() {
        form.border = toolkit::BorderStyle::None;
        form.back_color = kFormBack;
        form.scale_mode = toolkit::ScaleMode::Twips;
        form.design_left = 1500;
        form.design_top = 1500;
        form.design_width = 300 * 15;
        form.design_height = 200 * 15;
        pic.border = toolkit::BorderStyle::None;
        pic.back_color = kPaneBack;
        // The picture's place and size are in the form's twips; this scale governs what lies on
        // the picture, such as the label's left and top.
        pic.scale_mode = toolkit::ScaleMode::Twips;
        pic.design_left = 120;
        pic.design_top = 0;
        pic.design_width = 2055;
        pic.design_height = 1680;
        label.caption = "Ekran Koruyucu";
        label.font.name = "Times New Roman";
        label.font.size_pt = 9.75f;
        label.font.charset = 162;
        label.fore_color = kInk;
        // No width or height is given: the tests wait for the width to become positive as the sign
        // that the label was fitted.
        label.left = 480;
        label.top = 720;
    }
};

}  // namespace

TEST(PictureLabels, ATwipsPictureMeasuresInTwipsAndDrawsItsLabelAtItsTwipsPlace) {
    Pane p;
    // At 15 twips to the pixel it covers 20 x 10 pixels from 100,80. Its grey differs from the ink
    // colour and so does not enter the counts.
    auto& inner = *new toolkit::PictureBox(p.pic);  // a control inside it is placed in its twips
    inner.border = toolkit::BorderStyle::None;
    inner.back_color = RGB(90, 90, 90);
    inner.design_left = 1500;
    inner.design_top = 1200;
    inner.design_width = 300;
    inner.design_height = 150;
    p.form.Show();
    ASSERT_TRUE(tt::pump_until([&] { return p.label.width > 0; }, 3000)) << "the label was painted and fitted";
    tt::pump_for(100);

    const double t = toolkit::TwipsPerPixelX();
    RECT pic_rect;
    GetWindowRect(p.pic.hWnd(), &pic_rect);
    // Treats the rectangle as two points and turns screen coordinates into the form's client
    // coordinates, in which the picture was placed.
    MapWindowPoints(nullptr, p.form.hWnd(), reinterpret_cast<POINT*>(&pic_rect), 2);
    EXPECT_EQ(pic_rect.left, px(120));
    EXPECT_EQ(pic_rect.right - pic_rect.left, px(2055));
    EXPECT_EQ(pic_rect.bottom - pic_rect.top, px(1680));
    RECT client;
    GetClientRect(p.pic.hWnd(), &client);
    // With no frame the client area is the whole control: 137 pixels at 15 twips give back the
    // 2055 that was set.
    EXPECT_FLOAT_EQ(p.pic.ScaleWidth(), static_cast<float>(client.right * t));
    EXPECT_FLOAT_EQ(p.pic.ScaleHeight(), static_cast<float>(client.bottom * t));

    RECT inner_rect;
    GetWindowRect(inner.hWnd(), &inner_rect);
    MapWindowPoints(nullptr, p.pic.hWnd(), reinterpret_cast<POINT*>(&inner_rect), 2);
    EXPECT_EQ(inner_rect.left, px(1500));
    EXPECT_EQ(inner_rect.top, px(1200));
    EXPECT_EQ(inner_rect.right - inner_rect.left, px(300));

    // The label's size is its caption's extent, in the container's twips.
    HDC dc = GetDC(p.pic.hWnd());
    // 975 hundredths of a point are the label's 9.75; at 96 dpi that is a height of 13 pixels.
    HFONT font = CreateFontW(-MulDiv(975, GetDeviceCaps(dc, LOGPIXELSY), 7200), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             162, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                             L"Times New Roman");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent = {};
    GetTextExtentPoint32W(dc, L"Ekran Koruyucu", 14, &extent);
    // The picture's window keeps one context for its whole life, so a font left selected would
    // stay in it; it must also be out of the context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(p.pic.hWnd(), dc);
    EXPECT_FLOAT_EQ(p.label.width, static_cast<float>(extent.cx * t));
    EXPECT_FLOAT_EQ(p.label.height, static_cast<float>(extent.cy * t));

    // Its ink lies in its cell on the picture: (480, 720) twips from the picture's corner.
    const RECT cell = {px(480), px(720), px(480) + extent.cx, px(720) + extent.cy};
    const Box in_cell = pixels_of(p.pic.hWnd(), cell, kInk);
    EXPECT_GT(in_cell.count, 20);
    EXPECT_LE(in_cell.box.left, cell.left + 2);
    // The whole client area includes the cell, so equal counts rule out stray text elsewhere.
    const Box whole = pixels_of(p.pic.hWnd(), RECT{0, 0, client.right, client.bottom}, kInk);
    EXPECT_EQ(whole.count, in_cell.count) << "nothing drawn outside the label";
}

TEST(PictureLabels, LabelsTravelWithTheirPictureIntoAnotherWindow) {
    Pane p;
    p.form.Show();
    ASSERT_TRUE(tt::pump_until([&] { return p.label.width > 0; }, 3000));
    // Clipping children keeps this window's own painting off the picture. Its 200 x 160 pixels
    // have room for the picture's 137 x 112, and it stands to the right of the form, so neither
    // hides the other from the screen shots.
    HWND other = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 600, 100, 200, 160,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    tt::pump_for(100);
    SetParent(p.pic.hWnd(), other);
    // At 0,0 the picture's client pixels coincide with those of the new parent, so the cell below
    // serves for both. SWP_NOSIZE makes the two size zeros ignored.
    SetWindowPos(p.pic.hWnd(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    InvalidateRect(other, nullptr, TRUE);
    // The form is repainted as well, so that a label it wrongly drew itself would show up in the
    // last check.
    InvalidateRect(p.form.hWnd(), nullptr, TRUE);
    const RECT cell = {px(480), px(720), px(480) + px(p.label.width), px(720) + px(p.label.height)};
    EXPECT_TRUE(tt::pump_until([&] { return pixels_of(other, cell, kInk).count > 20; }, 3000))
        << "drawn in the other window, at its place on the picture";
    const Box left_behind = pixels_of(p.form.hWnd(), RECT{0, 0, 300, 200}, kInk);
    EXPECT_EQ(left_behind.count, 0) << "the form does not draw its picture's labels";
    // Must come before DestroyWindow, which destroys child windows too and would take the
    // picture's window along.
    SetParent(p.pic.hWnd(), p.form.hWnd());
    DestroyWindow(other);
}
