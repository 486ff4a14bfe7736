// Picture controls: their window and device context, frame, visibility, focus, and the picture they hold,
// as drawn on the screen and as saved to a bitmap file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "assets/resource_ids.h"
#include "tests/win/toolkit_support.h"
#include "toolkit/app.h"
#include "toolkit/failure.h"

namespace {

// Sizes come in pixels and are stored as twips, 15 to the pixel; the pixel scale applies to the
// controls placed on the form.
tt::RecordingForm& pixel_form(int width, int height, COLORREF back = RGB(0, 128, 0)) {
    auto& f = tt::new_form("Pictures");
    f.border = toolkit::BorderStyle::None;
    f.scale_mode = toolkit::ScaleMode::Pixels;
    f.back_color = back;
    f.design_width = width * 15.0f;
    f.design_height = height * 15.0f;
    return f;
}

// Place and size are in the scale of the form f. They are design values, so set them before the
// form is loaded.
toolkit::PictureBox& picture(toolkit::Form& f, float left, float top, float width, float height) {
    auto& p = *new toolkit::PictureBox(f);
    p.design_left = left;
    p.design_top = top;
    p.design_width = width;
    p.design_height = height;
    return p;
}

// Rows are stored bottom first and each pixel as blue, green, red. In a picture 286 high, y = 285
// is stored row 0 and y = 0 is row 285. x and y must lie inside the picture.
COLORREF pixel_of(const toolkit::Dib& d, int x, int y) {
    const uint8_t* p = d.bits.data() + toolkit::dib_stride(d.width) * static_cast<size_t>(d.height - 1 - y) + 3 * x;
    return RGB(p[2], p[1], p[0]);
}

// A file that cannot be opened gives an empty vector, which the callers' size checks catch.
std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian, as bitmap headers are. The top byte is widened to unsigned before the shift so
// that it does not run into an int's sign bit. There is no range check: the caller must know that
// at + 3 is inside b.
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t u16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// Committed private memory of this process: what a decoded picture would take.
size_t committed_private_bytes() {
    size_t total = 0;
    MEMORY_BASIC_INFORMATION mbi;
    for (const char* p = nullptr; VirtualQuery(p, &mbi, sizeof mbi) == sizeof mbi;
         p = static_cast<const char*>(mbi.BaseAddress) + mbi.RegionSize) {
        if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE) total += mbi.RegionSize;
        // Stops if the next address would wrap round to a lower one, which would otherwise restart
        // the walk.
        if (static_cast<const char*>(mbi.BaseAddress) + mbi.RegionSize < p) break;
    }
    return total;
}

}  // namespace

TEST(Pictures, OwnDeviceContextForTheControlsWholeLife) {
    auto& f = pixel_form(400, 300);
    auto& outer = picture(f, 0, 0, 300, 200);
    auto& inner = *new toolkit::PictureBox(outer);
    // A hidden picture nested in another must have its window and context just as a shown one
    // does.
    inner.design_visible = false;
    f.Show();
    for (toolkit::PictureBox* p : {&outer, &inner}) {
        HWND h = p->hWnd();
        ASSERT_TRUE(IsWindow(h));
        EXPECT_EQ(tt::class_of(h), L"MorvalenPicture");
        EXPECT_NE(GetClassLongW(h, GCL_STYLE) & CS_OWNDC, 0u);
        EXPECT_NE(GetWindowLongW(h, GWL_STYLE) & WS_CHILD, 0);
        ASSERT_NE(p->hDC(), nullptr);
        EXPECT_EQ(WindowFromDC(p->hDC()), h);
    }
    EXPECT_EQ(GetParent(outer.hWnd()), f.hWnd());
    EXPECT_EQ(GetParent(inner.hWnd()), outer.hWnd());

    // Kept to compare with after moving, hiding, showing and repainting, none of which may change
    // the handle.
    HDC dc = outer.hDC();
    outer.Move(10, 10, 250, 150);
    inner.SetVisible(true);
    outer.SetVisible(false);
    outer.SetVisible(true);
    InvalidateRect(outer.hWnd(), nullptr, TRUE);
    tt::pump_for(100);
    // For a window class with its own context, GetDC hands out that same context each time, and
    // the release below does not give it up.
    HDC again = GetDC(outer.hWnd());
    EXPECT_EQ(again, dc);
    ReleaseDC(outer.hWnd(), again);
    EXPECT_EQ(outer.hDC(), dc);
    EXPECT_EQ(WindowFromDC(dc), outer.hWnd());
}

TEST(Pictures, DefaultFrameTakesTwoPixelsOnEachSideAndNoFrameNone) {
    auto& f = tt::new_form("Frames");
    f.scale_mode = toolkit::ScaleMode::Twips;
    auto& framed = picture(f, 300, 150, 3000, 2250);  // twips of the form: 20, 10, 200 x 150 pixels
    // Its top is at 170 pixels, clear of the first control, which ends at 10 + 150 = 160.
    auto& bare = picture(f, 300, 2550, 3000, 2250);
    bare.border = toolkit::BorderStyle::None;
    // Loading is enough here: the windows exist and can be measured without the form being shown.
    f.Load();
    struct Case {
        toolkit::PictureBox* pic;
        bool edge;
        int inner_w, inner_h;
    };
    // Two pixels on each side take four from both directions: 200 x 150 leaves 196 x 146.
    for (const Case& c : {Case{&framed, true, 196, 146}, Case{&bare, false, 200, 150}}) {
        SCOPED_TRACE(c.edge);
        HWND h = c.pic->hWnd();
        EXPECT_EQ((GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0, c.edge);
        RECT w, cl;
        GetWindowRect(h, &w);
        GetClientRect(h, &cl);
        POINT at = {w.left, w.top};
        ScreenToClient(f.hWnd(), &at);
        EXPECT_EQ(at.x, 20);
        EXPECT_EQ(w.right - w.left, 200);
        EXPECT_EQ(w.bottom - w.top, 150);
        EXPECT_EQ(cl.right, c.inner_w);
        EXPECT_EQ(cl.bottom, c.inner_h);
        // The inner size comes in the picture's own scale, pixels here, although the form's is
        // twips; the outer Width further down is in the form's.
        EXPECT_FLOAT_EQ(c.pic->ScaleWidth(), static_cast<float>(c.inner_w));
        EXPECT_FLOAT_EQ(c.pic->ScaleHeight(), static_cast<float>(c.inner_h));
        EXPECT_FLOAT_EQ(c.pic->Width(), 3000);  // the outer size, as set
    }
}

TEST(Pictures, VisibilityAndFocus) {
    auto& f = pixel_form(400, 300);
    auto& shown = picture(f, 0, 0, 100, 100);
    auto& hidden = picture(f, 150, 0, 100, 100);
    hidden.design_visible = false;
    f.Load();
    // Visible reports the control's own setting, so it is true even before the form is shown.
    EXPECT_TRUE(shown.Visible());
    EXPECT_FALSE(hidden.Visible());
    EXPECT_FALSE(IsWindowVisible(hidden.hWnd()));
    // Turns the outcome of SetFocus into a number: the failure's own, or 0 when it succeeds.
    auto fails_with = [](toolkit::PictureBox& p) {
        try {
            p.SetFocus();
        } catch (const toolkit::Failure& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(fails_with(shown), toolkit::kErrInvalidCall) << "the form itself is not shown yet";
    f.Show();
    EXPECT_EQ(fails_with(hidden), toolkit::kErrInvalidCall);
    EXPECT_EQ(fails_with(shown), 0);
    EXPECT_EQ(GetFocus(), shown.hWnd());
    // Showing the control is enough to make it focusable; the form needs no reload.
    hidden.SetVisible(true);
    EXPECT_TRUE(IsWindowVisible(hidden.hWnd()));
    EXPECT_EQ(fails_with(hidden), 0);
    EXPECT_EQ(GetFocus(), hidden.hWnd());
    shown.SetVisible(false);
    EXPECT_FALSE(shown.Visible());
    EXPECT_EQ(fails_with(shown), toolkit::kErrInvalidCall);
}

TEST(Pictures, HeldPictureIsDecodedOnlyWhenFirstNeeded) {
    auto& f = pixel_form(400, 300);
    auto& photo = picture(f, 0, 0, 2048, 2048);
    photo.design_visible = false;
    photo.picture_resource = IDR_PANORAMA_2048;
    // Taken before Show, so that the comparison covers everything that loading and showing the
    // form commits.
    const size_t before = committed_private_bytes();
    f.Show();
    tt::pump_for(300);
    const size_t shown = committed_private_bytes();
    // The 4 MiB allow for what the windows themselves need; a decoded picture of 2048 * 2048 * 3
    // bytes, 12 MiB, would go well past them.
    EXPECT_LT(shown, before + (4u << 20)) << "a hidden, never saved picture stays undecoded";
    // The first request for the picture is what decodes it, even though the control is hidden.
    const toolkit::Dib* dib = photo.Picture();
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->width, 2048);
    EXPECT_EQ(dib->height, 2048);
    EXPECT_GE(committed_private_bytes(), shown + (12u << 20));
    // The same address means that the second call returned the held picture and did not decode
    // anew.
    EXPECT_EQ(photo.Picture(), dib) << "decoded once";
}

TEST(Pictures, HeldPictureIsDrawnUnscaledFromTheInnerCornerClippedAndSavedAsOnScreen) {
    const COLORREF form_back = RGB(0, 128, 0), magenta = RGB(255, 0, 255);
    auto& f = pixel_form(800, 600, form_back);
    // The frame leaves 296 x 196 inside, so 295,195 is the last pixel of the card to be seen.
    auto& framed = picture(f, 10, 10, 300, 200);  // smaller than the 650 x 286 card: clipped by the frame
    framed.picture_resource = IDR_HELP_CARD;
    auto& bare = picture(f, 10, 230, 700, 330);  // larger than the card: its back colour shows beyond it
    bare.border = toolkit::BorderStyle::None;
    bare.back_color = magenta;
    bare.picture_resource = IDR_HELP_CARD;
    auto& small = picture(f, 400, 10, 120, 60);
    small.border = toolkit::BorderStyle::None;
    small.picture_resource = IDR_HELP_CARD;
    auto& empty = picture(f, 540, 10, 50, 50);
    empty.border = toolkit::BorderStyle::None;
    // Its corner is 20,20 within `empty`, so of the two points sampled there 5,5 is uncovered and
    // 30,30 is covered.
    auto& above = picture(f, 560, 30, 50, 50);  // declared later, so it lies above `empty`
    above.border = toolkit::BorderStyle::None;
    above.back_color = RGB(0, 0, 255);
    f.Show();
    tt::pump_for(400);

    const toolkit::Dib* card = bare.Picture();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->width, 650);
    ASSERT_EQ(card->height, 286);
    // Takes client pixels of the control, but may reach past its edge: 120,30 of `small` is read
    // from the form beside it.
    auto screen_in = [](toolkit::PictureBox& p, int x, int y) {
        POINT o = tt::client_origin(p.hWnd());
        return tt::screen_pixel(o.x + x, o.y + y);
    };

    for (POINT at : {POINT{0, 0}, POINT{295, 195}, POINT{150, 100}, POINT{7, 190}, POINT{290, 3}})
        EXPECT_EQ(screen_in(framed, at.x, at.y), pixel_of(*card, at.x, at.y)) << "framed at " << at.x << "," << at.y;
    for (POINT at : {POINT{0, 0}, POINT{649, 285}, POINT{325, 143}, POINT{600, 20}, POINT{20, 280}})
        EXPECT_EQ(screen_in(bare, at.x, at.y), pixel_of(*card, at.x, at.y)) << "bare at " << at.x << "," << at.y;
    // The card fills columns 0 to 649 and rows 0 to 285; these points include the first ones past
    // each edge.
    for (POINT at : {POINT{650, 0}, POINT{699, 329}, POINT{0, 286}, POINT{649, 286}, POINT{650, 285}})
        EXPECT_EQ(screen_in(bare, at.x, at.y), magenta) << "beyond the card at " << at.x << "," << at.y;
    EXPECT_EQ(screen_in(small, 119, 59), pixel_of(*card, 119, 59));
    EXPECT_EQ(screen_in(small, 120, 30), form_back) << "clipped to the control";
    EXPECT_EQ(screen_in(small, 60, 60), form_back);
    EXPECT_EQ(screen_in(empty, 5, 5), GetSysColor(COLOR_WINDOW)) << "default back colour";
    EXPECT_EQ(screen_in(empty, 30, 30), RGB(0, 0, 255)) << "the later control lies above";

    // The saved file holds the same pixels, its first row being the picture's bottom row.
    CreateDirectoryW(L"C:\\morvalen-pictures", nullptr);
    const std::string path = "C:\\morvalen-pictures\\card.bmp";
    bare.SavePicture(path);
    std::vector<uint8_t> file = read_file(path);
    // 54 is the 14-byte file header plus the 40-byte info header. An ASSERT, because the offsets
    // below index straight into the data.
    ASSERT_EQ(file.size(), 54u + 1952u * 286u);  // rows of 1950 bytes padded to 1952
    for (POINT at : {POINT{0, 285}, POINT{649, 285}, POINT{0, 0}, POINT{333, 100}, POINT{649, 0}}) {
        // Picture row 285 is file row 0, so 0,285 is found at offset 54, right behind the headers.
        const size_t off = 54 + 1952 * static_cast<size_t>(285 - at.y) + 3 * at.x;
        EXPECT_EQ(RGB(file[off + 2], file[off + 1], file[off]), screen_in(bare, at.x, at.y))
            << "at " << at.x << "," << at.y;
    }
    // The two bytes that fill each row up to 1952 must be zero, not leftover memory.
    for (size_t row = 0; row < 286; ++row)
        for (size_t pad = 1950; pad < 1952; ++pad) ASSERT_EQ(file[54 + row * 1952 + pad], 0) << row;
    // The system's own bitmap reader takes the file.
    HBITMAP loaded = static_cast<HBITMAP>(LoadImageW(nullptr, L"C:\\morvalen-pictures\\card.bmp", IMAGE_BITMAP, 0, 0,
                                                     LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(loaded, nullptr);
    BITMAP bm = {};
    GetObjectW(loaded, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 650);
    EXPECT_EQ(bm.bmHeight, 286);
    // LR_CREATEDIBSECTION keeps the file's own depth; without it the bitmap would be converted to
    // the display's format.
    EXPECT_EQ(bm.bmBitsPixel, 24);
    DeleteObject(loaded);
    DeleteFileW(L"C:\\morvalen-pictures\\card.bmp");
    // Removes none but an empty folder, so the file has to be deleted first.
    RemoveDirectoryW(L"C:\\morvalen-pictures");
}

TEST(Pictures, SavedPictureIsA24BitBottomUpBitmapWithPackedHeaders) {
    struct Case {
        int resource;
        int32_t width, height;
    };
    CreateDirectoryW(L"C:\\morvalen-pictures", nullptr);
    // The widths cover both row cases: 1024 * 3 = 3072 needs no padding, while 610 * 3 = 1830 is
    // padded to 1832.
    for (const Case& c : {Case{IDR_PANORAMA_1024, 1024, 1024}, Case{IDR_NOTICE_LOW, 610, 80}}) {
        SCOPED_TRACE(c.resource);
        auto& f = pixel_form(100, 100);
        auto& p = picture(f, 0, 0, static_cast<float>(c.width), static_cast<float>(c.height));
        // Never shown, so the save cannot rely on the picture having been decoded for drawing.
        p.design_visible = false;
        p.picture_resource = c.resource;
        f.Load();
        const std::string path = "C:\\morvalen-pictures\\saved.bmp";
        // Without this a file left from an earlier run could pass for the one saved now.
        DeleteFileA(path.c_str());
        p.SavePicture(path);
        std::vector<uint8_t> b = read_file(path);
        // Rounds the row up to a multiple of four: (1830 + 3) / 4 * 4 = 1832.
        const uint32_t stride = (static_cast<uint32_t>(c.width) * 3 + 3) / 4 * 4;
        const uint32_t rows = stride * static_cast<uint32_t>(c.height);
        ASSERT_EQ(b.size(), 54u + rows);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        // A header struct with ordinary alignment would put this field at offset 4, and every
        // later field would shift too.
        EXPECT_EQ(u32(b, 2), b.size());  // bfSize right behind the letters
        EXPECT_EQ(u16(b, 6), 0);
        EXPECT_EQ(u16(b, 8), 0);
        EXPECT_EQ(u32(b, 10), 54u);
        EXPECT_EQ(u32(b, 14), 40u);
        EXPECT_EQ(static_cast<int32_t>(u32(b, 18)), c.width);
        EXPECT_EQ(static_cast<int32_t>(u32(b, 22)), c.height);  // positive: bottom-up
        EXPECT_EQ(u16(b, 26), 1);
        EXPECT_EQ(u16(b, 28), 24);
        EXPECT_EQ(u32(b, 30), 0u);
        // The format allows an image size of 0 for uncompressed bitmaps, so either value is
        // accepted.
        EXPECT_TRUE(u32(b, 34) == rows || u32(b, 34) == 0) << u32(b, 34);
        EXPECT_EQ(u32(b, 46), 0u);
        EXPECT_EQ(u32(b, 50), 0u);
        const toolkit::Dib* dib = p.Picture();
        ASSERT_NE(dib, nullptr);
        // The held bits have the file's layout, padding and row order included, so they can be
        // compared in one run.
        EXPECT_TRUE(std::equal(dib->bits.begin(), dib->bits.end(), b.begin() + 54));
        // Bottom row first: the file's first pixel is the picture's bottom-left one.
        EXPECT_EQ(RGB(b[56], b[55], b[54]), pixel_of(*dib, 0, c.height - 1));
        DeleteFileA(path.c_str());
    }
    RemoveDirectoryW(L"C:\\morvalen-pictures");
}

TEST(Pictures, SavingIntoAMissingFolderFailsWithoutAFile) {
    auto& f = pixel_form(100, 100);
    auto& p = picture(f, 0, 0, 50, 50);
    p.picture_resource = IDR_NOTICE_LOW;
    f.Load();
    // The failure must reach the caller as an exception, and the check after it makes sure that
    // the folder was not created on the way.
    EXPECT_THROW(p.SavePicture("C:\\morvalen-no-such-folder\\x.bmp"), toolkit::Failure);
    EXPECT_EQ(GetFileAttributesW(L"C:\\morvalen-no-such-folder"), INVALID_FILE_ATTRIBUTES);
}
