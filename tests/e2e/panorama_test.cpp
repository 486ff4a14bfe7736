// The panorama as the screen shows it after "/s", the temporary bitmap on drive C:, and the road when
// the platform offers no pixel format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "../win/gl_view_math.h"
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

bool in_rect(const RECT& r, int x, int y, int margin) {
    return x >= r.left - margin && x < r.right + margin && y >= r.top - margin && y < r.bottom + margin;
}

// Lit and varied outside the notice: a picture, not a cleared or empty surface.
bool shows_a_picture(const Image& s) {
    int lit = 0, total = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < s.height; y += 8)
        for (int x = 0; x < s.width; x += 8) {
            if (in_rect(kNotice, x, y, 4)) continue;
            const uint32_t c = s.at(x, y);
            ++total;
            if (red(c) + green(c) + blue(c) > 60) ++lit;
            colours.insert(c & 0xF0F0F0);
        }
    return lit > total * 9 / 10 && colours.size() > 100;
}

// Waits for the saver's first frame of the photograph; the screen it found, or an empty image.
Image wait_for_picture(Process& saver, DWORD timeout_ms) {
    const RECT whole = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    Image shot;
    bool ok = wait_until(
        [&] {
            if (!saver.running()) return true;
            shot = grab_screen(whole);
            return shows_a_picture(shot);
        },
        timeout_ms);
    if (!ok || !saver.running()) return Image();
    // The frame may still be settling under the notice; one more look after it.
    Sleep(150);
    return grab_screen(whole);
}

uint32_t bilinear(const Image& img, double u, double v) {
    u = std::clamp(u, 0.0, img.width - 1.001);
    v = std::clamp(v, 0.0, img.height - 1.001);
    const int x = static_cast<int>(u), y = static_cast<int>(v);
    const double fx = u - x, fy = v - y;
    const int x1 = (x + 1) % img.width, y1 = std::min(y + 1, img.height - 1);
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        auto ch = [&](int xx, int yy) { return static_cast<double>((img.at(xx, yy) >> shift) & 0xFF); };
        const double c = (ch(x, y) * (1 - fx) + ch(x1, y) * fx) * (1 - fy) + (ch(x, y1) * (1 - fx) + ch(x1, y1) * fx) * fy;
        out |= static_cast<uint32_t>(std::lround(c)) << shift;
    }
    return out;
}

int colour_distance(uint32_t a, uint32_t b) {
    return (std::abs(red(a) - red(b)) + std::abs(green(a) - green(b)) + std::abs(blue(a) - blue(b))) / 3;
}

struct Agreement {
    int samples = 0;
    int median = 0, p90 = 0;
};

// How well the screen agrees with the photograph where the start view (RotX = RotY = 0, scale 0.6,
// field of view 100, eye (0, 0, 18)) should show it. The picture's top row is the north pole (t = 1).
Agreement agreement_with_photograph(const Image& screen, const Image& photo) {
    const viewmath::Mat4 projection = viewmath::expected_projection(100, screen.width, screen.height);
    const viewmath::Mat4 modelview = viewmath::expected_modelview(0, 0, 0, 0.6);
    std::vector<int> d;
    for (int y = 12; y < screen.height; y += 24)
        for (int x = 12; x < screen.width; x += 24) {
            if (in_rect(kNotice, x, y, 6)) continue;
            const viewmath::SpherePoint p = viewmath::seen_at(projection, modelview, x, y, screen.width, screen.height);
            const uint32_t want = bilinear(photo, p.s() * photo.width - 0.5, (1 - p.t()) * photo.height - 0.5);
            d.push_back(colour_distance(screen.at(x, y), want));
        }
    std::sort(d.begin(), d.end());
    Agreement a;
    a.samples = static_cast<int>(d.size());
    if (!d.empty()) {
        a.median = d[d.size() / 2];
        a.p90 = d[d.size() * 9 / 10];
    }
    return a;
}

void expect_shows_the_photograph(const Image& shot) {
    ASSERT_GT(shot.width, 0) << "no frame of the photograph within the wait";
    static const Image photo = load_asset("panorama_2048.jpg");
    ASSERT_EQ(photo.width, 2048);
    const Agreement a = agreement_with_photograph(shot, photo);
    // Measured: median 0, 90th percentile 1 (same decoder, linear filtering, a faceted sphere).
    EXPECT_LE(a.median, 3) << "over " << a.samples << " samples";
    EXPECT_LE(a.p90, 10) << "over " << a.samples << " samples";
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
        ASSERT_FALSE(exists(kTempFolder));
    }
    void TearDown() override { remove_temp(); }
};

TEST_F(Panorama, ShowsThePhotographAsTheStartViewPredictsWithTheMediumNoticeInTheMiddle) {
    Process saver("morvalen.exe", "/s");
    HWND form = wait_window(saver.pid(), saver_form, 15000);
    ASSERT_NE(form, nullptr);
    const Image shot = wait_for_picture(saver, 15000);
    expect_shows_the_photograph(shot);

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

// ---- no pixel format to be had ----

namespace {

// Has Wine load opengl32 native-first, from the program's folder, for one program file name; the
// environment cannot do it for a child, whose loader reads the overrides of the Unix side.
class NativeOpenGlFor {
public:
    explicit NativeOpenGlFor(const std::wstring& exe_name) : key_(L"Software\\Wine\\AppDefaults\\" + exe_name) {
        HKEY k = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, (key_ + L"\\DllOverrides").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &k, nullptr) == ERROR_SUCCESS) {
            const wchar_t order[] = L"native,builtin";
            RegSetValueExW(k, L"opengl32", 0, REG_SZ, reinterpret_cast<const BYTE*>(order), sizeof order);
            RegCloseKey(k);
        }
    }
    ~NativeOpenGlFor() {
        RegDeleteKeyW(HKEY_CURRENT_USER, (key_ + L"\\DllOverrides").c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, key_.c_str());
    }

private:
    std::wstring key_;
};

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

std::wstring title_of(HWND h) {
    wchar_t buf[256] = {};
    GetWindowTextW(h, buf, 256);
    return buf;
}

}  // namespace

TEST_F(Panorama, WithoutAPixelFormatTwoBoxesInTurnThenTheEndWithoutTheViewerEverShowing) {
    const std::string calls = build_dir() + "\\gl-double-calls.txt";
    DeleteFileA(calls.c_str());
    NativeOpenGlFor copy(L"morvalen-nogl.exe");  // the program, beside the stand-in opengl32.dll in nogl/
    Process saver("nogl\\morvalen-nogl.exe", "/s", {"MORVALEN_GL_DOUBLE_OUT=" + calls});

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
                              << read_file(calls);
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
    EXPECT_EQ(dialog_text(second), L"Hata Olu\u015ftu - 000 000 00 00 Telefona bildire bildirebilirsiniz?");
    EXPECT_EQ(title_of(second), L"Morvalen");
    EXPECT_EQ(icon_of(second), nullptr);
    Sleep(300);  // painted by now: no icon on the screen either
    for (LPCWSTR icon : {IDI_HAND, IDI_EXCLAMATION, IDI_ASTERISK, IDI_QUESTION})
        EXPECT_FALSE(dialog_shows_icon(second, icon));
    EXPECT_EQ(visible_buttons(second), 1);
    press_ok(second);

    EXPECT_TRUE(wait_until([&] { watch(); return !saver.running(); }, 10000)) << "still running after the boxes";
    EXPECT_FALSE(viewer_seen) << "a window other than the boxes was shown: " << std::string(seen.begin(), seen.end());

    // The platform asked the loaded opengl32 for the format, and nothing went further.
    const std::string noted = read_file(calls);
    EXPECT_NE(noted.find("wglChoosePixelFormat"), std::string::npos) << noted;
    for (const char* never : {"wglSetPixelFormat", "wglCreateContext", "wglMakeCurrent", "wglSwapBuffers", "unexpected"})
        EXPECT_EQ(noted.find(never), std::string::npos) << never << " in:\n" << noted;
    EXPECT_FALSE(exists(kTempFolder)) << "no temporary bitmap on this road";
}
