// The panorama as the screen shows it after "/s", the temporary bitmap on drive C:, and the roads when
// the platform offers no pixel format or one whose index does not fit 16 bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "harness.h"

using namespace e2e;

namespace {

const char kTempFolder[] = "C:\\tarvesk";
const char kTempFile[] = "C:\\tarvesk\\zendikor.com";
const char kOtherFile[] = "C:\\tarvesk\\kept.txt";
const RECT kNotice = {207, 344, 817, 424};  // centred on the 1024 x 768 screen, 610 x 80

bool exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

void remove_temp() {
    DeleteFileA(kTempFile);
    DeleteFileA(kOtherFile);
    RemoveDirectoryA(kTempFolder);
}

void write_file(const char* path, const std::string& bytes) {
    HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
}

int red(uint32_t c) { return static_cast<int>(c >> 16); }
int green(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int blue(uint32_t c) { return static_cast<int>(c & 0xFF); }

// Waits for the saver's first frame of the photograph, then for the screen to settle; the screen it found, or
// an empty image.
Image wait_for_picture(Process& saver, DWORD timeout_ms) {
    const RECT whole = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    bool ok = wait_until(
        [&] { return !saver.running() || shows_a_picture(grab_screen(whole), {kNotice}); }, timeout_ms);
    if (!ok || !saver.running()) return Image();
    return settled_screen(timeout_ms);
}

void expect_shows_the_photograph(const Image& shot) {
    ASSERT_GT(shot.width, 0) << "no frame of the photograph within the wait";
    EXPECT_TRUE(shows_view(shot, start_view(), {kNotice}));
    // And, plainly, the sky at the top.
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < 80; y += 4)
        for (int x = 0; x < shot.width; x += 4, ++n) {
            r += red(shot.at(x, y));
            g += green(shot.at(x, y));
            b += blue(shot.at(x, y));
        }
    EXPECT_GT(b, r + 10 * n) << "mean top colour " << r / n << "," << g / n << "," << b / n;
    EXPECT_GT(b / n, 150);
}

HWND find_visible_notice(HWND form) {
    for (HWND surface : children_of(form))
        for (HWND child : children_of(surface))
            if (IsWindowVisible(child)) {
                const RECT r = rect_in(child, nullptr);
                if (r.right - r.left == 610 && r.bottom - r.top == 80) return child;
            }
    return nullptr;
}

}  // namespace

class Panorama : public testing::Test {
protected:
    void SetUp() override {
        remove_temp();
        ASSERT_FALSE(exists(kTempFolder)) << "a file of the folder's name is in the way";
    }
    void TearDown() override { remove_temp(); }
};

TEST_F(Panorama, ShowsThePhotographAsTheStartViewPredictsWithTheMediumNoticeInTheMiddle) {
    Process saver("morvalen.exe", "/s");
    HWND form = wait_window(saver.pid(), saver_form, 15000);
    ASSERT_NE(form, nullptr);
    const Image shot = wait_for_picture(saver, 15000);
    expect_shows_the_photograph(shot);
    // The check tells a turn of one degree either way, and one zoom step.
    View wrong[3] = {start_view(), start_view(), start_view()};
    wrong[0].rot_x = 1;
    wrong[1].rot_y = 1;
    wrong[2].fov = 96;
    for (const View& v : wrong) EXPECT_FALSE(shows_view(shot, v, {kNotice}));

    HWND notice = find_visible_notice(form);
    ASSERT_NE(notice, nullptr);
    const RECT outer = rect_in(notice, nullptr);
    EXPECT_EQ(outer.left, kNotice.left);
    EXPECT_EQ(outer.top, kNotice.top);
    EXPECT_EQ(outer.right, kNotice.right);
    EXPECT_EQ(outer.bottom, kNotice.bottom);
    // The picture starts at the inner corner, inside the panel's frame, and the frame clips it.
    const RECT inner = client_on_screen(notice);
    const Image want = load_asset("notice_medium.jpg");
    ASSERT_EQ(want.width, 610);
    int worst = 0, off = 0;
    for (int y = inner.top; y < inner.bottom; ++y)
        for (int x = inner.left; x < inner.right; ++x) {
            const int d = colour_distance(shot.at(x, y), want.at(x - inner.left, y - inner.top));
            worst = std::max(worst, d);
            if (d > 4) ++off;
        }
    EXPECT_EQ(off, 0) << "pixels of the notice off by more than JPEG rounding; worst " << worst;
    EXPECT_GT(inner.right - inner.left, 600);

    EXPECT_FALSE(exists(kTempFile));
    EXPECT_FALSE(exists(kTempFolder));
}

TEST_F(Panorama, AStaleTempFileIsReplacedAndThenRemovedWithItsFolder) {
    ASSERT_TRUE(CreateDirectoryA(kTempFolder, nullptr));
    write_file(kTempFile, "not a bitmap at all");
    Process saver("morvalen.exe", "/s");
    ASSERT_NE(wait_window(saver.pid(), saver_form, 15000), nullptr);
    expect_shows_the_photograph(wait_for_picture(saver, 15000));
    EXPECT_FALSE(exists(kTempFile));
    EXPECT_FALSE(exists(kTempFolder));
}

TEST_F(Panorama, ATempFolderHoldingAnotherFileKeepsItAndLosesOnlyTheTempFile) {
    ASSERT_TRUE(CreateDirectoryA(kTempFolder, nullptr));
    write_file(kOtherFile, "someone else's");
    write_file(kTempFile, "stale");
    Process saver("morvalen.exe", "/s");
    ASSERT_NE(wait_window(saver.pid(), saver_form, 15000), nullptr);
    expect_shows_the_photograph(wait_for_picture(saver, 15000));
    EXPECT_FALSE(exists(kTempFile));
    EXPECT_TRUE(exists(kTempFolder));
    EXPECT_EQ(read_file(kOtherFile), "someone else's");
}

// A file (not a folder) of the temporary folder's name: nothing can be written, and nothing is said.
TEST_F(Panorama, AFileInThePlaceOfTheTempFolderLeavesTheViewerWithoutThePhotographAndTheFileAlone) {
    RestoreFile users_file(L"C:\\tarvesk");
    ASSERT_TRUE(e2e::write_file(L"C:\\tarvesk", "the user's own"));
    ProbeRun probe("blocked-temp", "/s");
    HWND form = wait_window(probe.pid(), saver_form, 15000);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(wait_until([&] { return (GetWindowLongW(form, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }, 15000));
    ASSERT_TRUE(probe.sync());
    ProbeState s;
    ASSERT_TRUE(probe.state(s));
    EXPECT_TRUE(s.Foto_Orta_Mesaj.visible) << "the notice still shows";
    EXPECT_FALSE(s.Foto_Dusuk_Mesaj.visible);
    EXPECT_EQ(visible_windows_of(probe.pid()).size(), 1u) << "no box";
    const Image screen = settled_screen();
    ASSERT_GT(screen.width, 0);
    EXPECT_FALSE(shows_view(screen, start_view(), {kNotice})) << "no photograph on the sphere";
    EXPECT_TRUE(probe.process().running());
    EXPECT_EQ(GetFileAttributesA(kTempFolder) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(read_file(kTempFolder), "the user's own");
    PostMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_TRUE(probe.process().ends(15000));
    EXPECT_EQ(read_file(kTempFolder), "the user's own");
}

// ---- no pixel format to be had ----

namespace {

// The icon a message box was given: its icon control stays even when it has none to show.
HICON icon_of(HWND box) {
    for (HWND h : children_of(box)) {
        wchar_t cls[64];
        GetClassNameW(h, cls, 64);
        if (lstrcmpiW(cls, L"Static") == 0 && (GetWindowLongW(h, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            return reinterpret_cast<HICON>(SendMessageW(h, STM_GETICON, 0, 0));
    }
    return nullptr;
}

// The box's text as the screen shows it: some pixels of its text control differ from the box's background.
bool box_text_painted(HWND box) {
    HWND text = GetDlgItem(box, 0xFFFF);
    if (!text) return false;
    const RECT r = client_on_screen(text);
    const Image shown = grab_screen(r);
    const uint32_t back = grab_screen(client_on_screen(box)).at(2, 2);
    int ink = 0;
    for (uint32_t px : shown.px) ink += colour_distance(px, back) > 64;
    return ink > 20;
}

std::wstring title_of(HWND h) {
    wchar_t buf[256] = {};
    GetWindowTextW(h, buf, 256);
    return buf;
}

// The set-up's own failure box: its text, the application title, an OK button and no icon, on the screen too.
void expect_setup_failure_box(HWND box) {
    EXPECT_EQ(dialog_text(box), L"Hata Olu\u015ftu - 000 000 00 00 Telefona bildire bildirebilirsiniz?");
    EXPECT_EQ(title_of(box), L"Morvalen");
    EXPECT_EQ(icon_of(box), nullptr);
    EXPECT_TRUE(wait_until([&] { return box_text_painted(box); }, 5000));
    for (LPCWSTR icon : {IDI_HAND, IDI_EXCLAMATION, IDI_ASTERISK, IDI_QUESTION})
        EXPECT_FALSE(dialog_shows_icon(box, icon));
    EXPECT_EQ(visible_buttons(box), 1);
}

}  // namespace

TEST_F(Panorama, WithoutAPixelFormatTwoBoxesInTurnThenTheEndWithoutTheViewerEverShowing) {
    StandIn copy("morvalen-nogl", {L"opengl32"});  // the program, beside an opengl32 that offers no format
    Process saver(copy.exe(), "/s", {copy.env()});

    bool viewer_seen = false;
    std::wstring seen;
    auto watch = [&] {
        for (HWND h : visible_windows_of(saver.pid())) {
            const WindowInfo w = info(h);
            if (w.visible && w.cls != L"#32770" && !viewer_seen) {
                viewer_seen = true;
                seen = w.cls + L" '" + w.title + L"' " + std::to_wstring(w.rect.left) + L"," + std::to_wstring(w.rect.top) +
                       L"-" + std::to_wstring(w.rect.right) + L"," + std::to_wstring(w.rect.bottom);
            }
        }
    };
    auto wait_box = [&](DWORD ms) {
        HWND found = nullptr;
        wait_until(
            [&] {
                watch();
                for (HWND h : visible_windows_of(saver.pid()))
                    if (dialog(info(h))) found = h;
                return found != nullptr || !saver.running();
            },
            ms);
        return found;
    };

    HWND first = wait_box(15000);
    ASSERT_NE(first, nullptr) << "no box (running " << saver.running() << ", other window " << viewer_seen
                              << "); the stand-in noted:\n"
                              << read_file(copy.record_file());
    EXPECT_EQ(dialog_text(first), L"Fatal Error: Could not retrieve pixel format!");
    EXPECT_EQ(title_of(first), L"Fatal Error In Morvalen");
    EXPECT_NE(icon_of(first), nullptr);
    EXPECT_TRUE(wait_until([&] { return dialog_shows_icon(first, IDI_HAND); }, 3000)) << "once the box has painted";
    EXPECT_EQ(visible_buttons(first), 1);
    CURSORINFO ci = {};
    ci.cbSize = sizeof ci;
    ASSERT_TRUE(GetCursorInfo(&ci));
    EXPECT_NE(ci.flags & CURSOR_SHOWING, 0u) << "the cursor is never hidden on this road";
    press_ok(first);

    ASSERT_TRUE(wait_until([&] { watch(); return !IsWindow(first) || !IsWindowVisible(first); }, 5000));
    HWND second = wait_box(10000);
    ASSERT_NE(second, nullptr) << "the set-up failure box did not follow";
    expect_setup_failure_box(second);
    press_ok(second);

    EXPECT_TRUE(wait_until([&] { watch(); return !saver.running(); }, 10000)) << "still running after the boxes";
    EXPECT_TRUE(saver.ends(0));
    EXPECT_FALSE(viewer_seen) << "a window other than the boxes was shown: " << std::string(seen.begin(), seen.end());

    // The platform asked the loaded opengl32 for the format, and nothing went further.
    const std::string noted = read_file(copy.record_file());
    EXPECT_NE(noted.find("wglChoosePixelFormat"), std::string::npos) << noted;
    for (const char* never : {"wglSetPixelFormat", "wglCreateContext", "wglMakeCurrent", "wglSwapBuffers", "unexpected"})
        EXPECT_EQ(noted.find(never), std::string::npos) << never << " in:\n" << noted;
    EXPECT_FALSE(exists(kTempFolder)) << "no temporary bitmap on this road";
}

// A chosen index above 32767 does not fit the 16-bit index: an overflow, so no fatal-error box, only the set-up's
// own box, then the end; the format is never set (the stand-in ends the program with 70 on any other call).
TEST_F(Panorama, APixelFormatIndexBeyond16BitsShowsOnlyTheSetUpFailureBoxThenTheEnd) {
    StandIn copy("morvalen-glindex", {L"opengl32"});
    Process saver(copy.exe(), "/s", {copy.env()});
    HWND box = wait_window(saver.pid(), dialog, 15000);
    ASSERT_NE(box, nullptr) << "no box (running " << saver.running() << "); the stand-in noted:\n"
                            << read_file(copy.record_file());
    expect_setup_failure_box(box);
    EXPECT_EQ(visible_windows_of(saver.pid()), std::vector<HWND>{box}) << "the box alone";
    press_ok(box);
    EXPECT_TRUE(saver.ends(10000)) << "no other box follows";
    const std::string noted = read_file(copy.record_file());
    EXPECT_NE(noted.find("wglChoosePixelFormat"), std::string::npos) << noted;
    for (const char* never : {"wglSetPixelFormat", "wglCreateContext", "unexpected"})
        EXPECT_EQ(noted.find(never), std::string::npos) << never << " in:\n" << noted;
    EXPECT_FALSE(exists(kTempFolder)) << "no temporary bitmap on this road";
}
