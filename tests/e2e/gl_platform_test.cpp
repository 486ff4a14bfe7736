// The viewer on platforms that OpenGL serves differently, through stand-in opengl32 DLLs beside copies of the
// program (cmake/stand_in.cmake): what the set-up asks for, no rendering context, a largest texture of 1024.
#include <gtest/gtest.h>

#include <map>

#include "harness.h"

using namespace e2e;

namespace {

const DWORD kWait = 15000;
const wchar_t kTempFolder[] = L"C:\\tarvesk";
const wchar_t kTempFile[] = L"C:\\tarvesk\\zendikor.com";

// FNV-1a over a photograph as the temporary bitmap holds it: rows bottom-up, blue, green, red.
unsigned file_order_hash(const Image& photo) {
    // Start value and multiplier are those of 32-bit FNV-1a; the unsigned product wraps at 32
    // bits, as the hash requires.
    unsigned h = 2166136261u;
    for (int y = photo.height - 1; y >= 0; --y)
        for (int x = 0; x < photo.width; ++x) {
            // A pixel is 0x00RRGGBB, so 0x112233 is hashed as 33, 22, 11: blue, green, red.
            const uint32_t c = photo.at(x, y);
            for (unsigned byte : {c & 0xFF, (c >> 8) & 0xFF, c >> 16}) h = (h ^ byte) * 16777619u;
        }
    return h;
}

// Pads to eight digits, because the result is compared as text: 0x1a2b becomes "00001a2b".
std::string hex(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// key=value words of a noted line.
std::map<std::string, std::string> fields(const std::string& line) {
    // A word without '=' is dropped, and a repeated key keeps its last value.
    std::map<std::string, std::string> out;
    for (const std::string& w : words(line)) {
        const size_t eq = w.find('=');
        if (eq != std::string::npos) out[w.substr(0, eq)] = w.substr(eq + 1);
    }
    return out;
}

// A copy of the program with the probe and its stand-in opengl32, started with "/s" and settled (topmost,
// its thread through its start-up messages).
struct SaverOnStandIn {
    explicit SaverOnStandIn(const std::string& copy_name)
        : copy(copy_name, {L"opengl32"}), probe(copy_name, "/s", {copy.env()}, copy.exe()) {
        form = wait_window(probe.pid(), saver_form, kWait);
        // The tests are chained, so a missing form skips the rest and leaves settled false; each
        // test asserts settled before it looks at anything else.
        settled = form && wait_until([&] { return (GetWindowLongW(form, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }, kWait) &&
                  probe.sync();
    }
    // Must stay ahead of probe: members are built in this order, so the copy exists before the
    // program starts from it, and they are destroyed in reverse, so the process has ended before
    // the copy goes.
    StandIn copy;
    ProbeRun probe;
    HWND form = nullptr;
    bool settled = false;
};

// The notice's picture on the screen, unscaled from inside its frame.
testing::AssertionResult screen_shows_notice(const ControlState& notice, const std::string& asset) {
    // The screen is grabbed again on each try, since the notice may be painted some time after its
    // window shows. A count of -1 in the message would mean that no comparison was made.
    const Image want = load_asset(asset);
    int differ = -1;
    if (wait_until(
            [&] {
                const RECT inner = client_on_screen(notice.hwnd);
                differ = count_differences(grab_screen(inner), want, 0, 0, inner.right - inner.left,
                                           inner.bottom - inner.top);
                return differ == 0;
            },
            5000))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << differ << " pixels differ from " << asset;
}

// Clears the temporary bitmap and its folder around each test, so a leftover of an earlier run
// cannot be mistaken for one of the run under test.
class GlPlatform : public testing::Test {
protected:
    void SetUp() override {
        // The file goes first, because RemoveDirectoryW removes an empty folder only.
        DeleteFileW(kTempFile);
        RemoveDirectoryW(kTempFolder);
    }
    void TearDown() override { SetUp(); }
};

}  // namespace

TEST_F(GlPlatform, TheSetUpAsksForVersionTwoDoubleBufferedOpenGlWith24ColourAnd24DepthBits) {
    SaverOnStandIn s("morvalen-nocontext");
    ASSERT_TRUE(s.settled);
    const std::vector<std::string> asked = s.copy.calls_of("wglChoosePixelFormat");
    ASSERT_EQ(asked.size(), 1u);
    std::map<std::string, std::string> want = fields(asked[0]);
    // PIXELFORMATDESCRIPTOR has 26 fields. The flags are noted in hexadecimal: 21 is
    // PFD_SUPPORT_OPENGL (0x20) with PFD_DOUBLEBUFFER (0x01).
    ASSERT_EQ(want.size(), 26u) << asked[0];
    // Every field as the request holds it: only these are set, all others 0. No PFD_DRAW_TO_WINDOW.
    const std::map<std::string, std::string> set = {{"nSize", "40"},     {"nVersion", "2"},     {"dwFlags", "21"},
                                                    {"iPixelType", "0"}, {"cColorBits", "24"}, {"cDepthBits", "24"},
                                                    {"iLayerType", "0"}};
    // Walks the noted fields rather than the expected ones, so the 19 that are not in set are
    // checked too, against 0.
    for (auto& [name, value] : want) {
        auto it = set.find(name);
        EXPECT_EQ(value, it == set.end() ? "0" : it->second) << name;
    }
    PostMessageW(s.form, WM_CLOSE, 0, 0);
    EXPECT_TRUE(s.probe.process().ends(kWait));
}

TEST_F(GlPlatform, WithoutARenderingContextTheViewerRunsOnWithTheMediumNoticeAndWithoutAMessage) {
    SaverOnStandIn s("morvalen-nocontext");
    ASSERT_TRUE(s.settled);
    ProbeState st;
    ASSERT_TRUE(s.probe.state(st));
    EXPECT_TRUE(st.Foto_Orta_Mesaj.visible) << "no largest texture size to read: the large photograph's notice";
    EXPECT_FALSE(st.Foto_Dusuk_Mesaj.visible);
    EXPECT_TRUE(screen_shows_notice(st.Foto_Orta_Mesaj, "notice_medium.jpg"));
    EXPECT_EQ(visible_windows_of(s.probe.pid()).size(), 1u) << "the viewer and no box";
    EXPECT_EQ(GetForegroundWindow(), s.form);

    // No context, unnoticed: made current as it came, and the texture load ran through its file all the same.
    const std::vector<std::string> made = s.copy.calls_of("wglCreateContext");
    const std::vector<std::string> current = s.copy.calls_of("wglMakeCurrent");
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(current.size(), 1u);
    // Word 0 is the function's name and word 1 the device context, so word 2 is the rendering
    // context.
    EXPECT_EQ(words(current[0]).at(2), "0") << "a null context";
    const std::vector<std::string> uploads = s.copy.calls_of("glTexImage2D");
    ASSERT_EQ(uploads.size(), 1u) << "the temporary file was written and read back";
    const std::vector<std::string> u = words(uploads[0]);
    // The name and the nine arguments of glTexImage2D, the last of them given as a hash of the
    // pixels.
    ASSERT_EQ(u.size(), 10u);
    EXPECT_EQ(u[4] + "x" + u[5], "2048x2048");
    EXPECT_EQ(u[9], "hash=" + hex(file_order_hash(panorama_photo()))) << "the large photograph, bottom row first";
    // Looked for while the viewer still runs, so the file must go right after the load and not at
    // the program's end.
    EXPECT_FALSE(file_exists(kTempFile));
    EXPECT_FALSE(file_exists(kTempFolder));

    EXPECT_TRUE(s.probe.process().running());
    PostMessageW(s.form, WM_CLOSE, 0, 0);
    EXPECT_TRUE(s.probe.process().ends(kWait));
    // Apart from its state lines, the probe must have noted nothing but the end.
    EXPECT_EQ(s.probe.events(), std::vector<std::string>{"end cursor=0"});
}

TEST_F(GlPlatform, ALargestTextureOf1024UploadsTheSmallPhotographAndShowsTheLowNotice) {
    SaverOnStandIn s("morvalen-gl1024");
    ASSERT_TRUE(s.settled);
    ProbeState st;
    ASSERT_TRUE(s.probe.state(st));
    EXPECT_TRUE(st.Foto_Dusuk_Mesaj.visible);
    EXPECT_FALSE(st.Foto_Orta_Mesaj.visible);
    EXPECT_TRUE(screen_shows_notice(st.Foto_Dusuk_Mesaj, "notice_low.jpg"));

    const std::vector<std::string> asked = s.copy.calls_of("glGetIntegerv");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(words(asked[0]).at(1), "d33") << "GL_MAX_TEXTURE_SIZE first";
    const std::vector<std::string> uploads = s.copy.calls_of("glTexImage2D");
    ASSERT_EQ(uploads.size(), 1u);
    const std::vector<std::string> u = words(uploads[0]);
    ASSERT_EQ(u.size(), 10u);
    // In hexadecimal, de1 is GL_TEXTURE_2D; then come mipmap level 0 and three colour components.
    // The sizes that follow are noted in decimal.
    EXPECT_EQ(u[1] + " " + u[2] + " " + u[3], "de1 0 3");
    EXPECT_EQ(u[4] + "x" + u[5], "1024x1024");
    // Border 0, then GL_BGR (0x80e0) and GL_UNSIGNED_BYTE (0x1401), the byte order in which
    // file_order_hash walks the photograph.
    EXPECT_EQ(u[6] + " " + u[7] + " " + u[8], "0 80e0 1401") << "BGR bytes";
    const Image small = load_asset("panorama_1024.jpg");
    ASSERT_EQ(small.width, 1024);
    EXPECT_EQ(u[9], "hash=" + hex(file_order_hash(small))) << "the small photograph, bottom row first";
    EXPECT_FALSE(file_exists(kTempFolder));

    PostMessageW(s.form, WM_CLOSE, 0, 0);
    EXPECT_TRUE(s.probe.process().ends(kWait));
}
