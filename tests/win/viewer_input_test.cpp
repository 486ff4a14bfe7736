// The viewer under the user's hands, in this process: the lighting presets' GL state and pixels read back from
// the real context, the calls each kind of key makes, real keys and mouse moves through SendInput reaching the
// six picture controls, a resize under the help card and the notices, and the two key exits, each in a child
// process that must end.
#include <gtest/gtest.h>

#include <windows.h>

#include <GL/gl.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/input.h"
#include "tests/win/import_patch.h"
#include "tests/win/toolkit_support.h"
#include "tests/win/viewer_support.h"
#include "toolkit/app.h"
#include "viewer/cursor.h"
#include "viewer/form1.h"
#include "viewer/keys.h"
#include "viewer/wheel_hook.h"

namespace {

using tt::shown_viewer;

void key(viewer::Form1& f, int16_t code) { f.key_isle(code); }

using Vec4 = std::array<float, 4>;

Vec4 light0(GLenum pname) {
    Vec4 v = {-7, -7, -7, -7};
    glGetLightfv(GL_LIGHT0, pname, v.data());
    return v;
}

GLint integer(GLenum pname) {
    GLint v[2] = {-1, -1};
    glGetIntegerv(pname, v);
    return v[0];
}

// Mean red, green and blue over a band of the screen above the notice.
std::array<double, 3> mean_colour() {
    glFinish();
    const RECT band = {0, 40, 1024, 200};
    tt::ScreenShot shot(band);
    std::array<double, 3> sum = {0, 0, 0};
    for (int y = band.top; y < band.bottom; y += 2)
        for (int x = band.left; x < band.right; x += 2) {
            const COLORREF c = shot.at(x, y);
            sum[0] += GetRValue(c);
            sum[1] += GetGValue(c);
            sum[2] += GetBValue(c);
        }
    const double n = ((band.bottom - band.top) / 2) * ((band.right - band.left) / 2);
    return {sum[0] / n, sum[1] / n, sum[2] / n};
}

}  // namespace

// Each preset sets only what it lists; what F8 switches on stays on through every later preset, F3 included.
TEST(GlLighting, PresetsLeaveTheirStateInTheContextAndDoNotUndoEachOther) {
    viewer::Form1& f = shown_viewer();
    struct Case {
        const char* name;
        std::vector<int16_t> keys;
        bool lit;
        Vec4 ambient, diffuse, specular;
        bool after_f8;
    };
    const Case cases[] = {
        {"F3 first", {114}, false, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, false},
        {"F4", {115}, true, {0, 11, 0, 0}, {0, 100, 0, 0}, {0, 0, 0, 0}, false},
        {"F4 then F5: no green left", {116}, true, {11, 0, 0, 0}, {100, 0, 0, 0}, {0, 0, 0, 0}, false},
        {"F6 keeps alpha 5", {117}, true, {0, 0, 25, 5}, {0, 0, 100, 5}, {0, 0, 0, 5}, false},
        {"F7", {118}, true, {55, 255, 0, 1}, {1000, 1000, 0, 1}, {1000, 1000, 0, 1}, false},
        {"F7 again", {118}, true, {55, 255, 0, 1}, {1000, 1000, 0, 1}, {1000, 1000, 0, 1}, false},
        {"F8", {119}, true, {0, 0, 0, 1}, {0, 0, 0, 1}, {0.8f, 0, 0, 1}, true},
        {"F8 then F4", {115}, true, {0, 11, 0, 0}, {0, 100, 0, 0}, {0, 0, 0, 0}, true},
        {"F8 then F3", {119, 114}, false, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, true},
    };
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << "lighting is off before the first preset";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int16_t k : c.keys) key(f, k);
        EXPECT_EQ(glIsEnabled(GL_LIGHTING), c.lit);
        EXPECT_EQ(glIsEnabled(GL_LIGHT0), c.lit);
        EXPECT_EQ(glIsEnabled(GL_LIGHT1), c.lit);
        EXPECT_EQ(light0(GL_AMBIENT), c.ambient);
        EXPECT_EQ(light0(GL_DIFFUSE), c.diffuse);
        EXPECT_EQ(light0(GL_SPECULAR), c.specular);
        Vec4 light1 = {-7, -7, -7, -7};
        glGetLightfv(GL_LIGHT1, GL_DIFFUSE, light1.data());
        EXPECT_EQ(light1, (Vec4{0, 0, 0, 1})) << "light 1 keeps OpenGL's defaults";

        EXPECT_EQ(glIsEnabled(GL_COLOR_MATERIAL), c.after_f8);
        EXPECT_EQ(glIsEnabled(GL_NORMALIZE), c.after_f8);
        EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH), c.after_f8);
        EXPECT_EQ(glIsEnabled(GL_BLEND), c.after_f8);
        GLfloat shininess = -1, line_width = -1;
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
        glGetFloatv(GL_LINE_WIDTH, &line_width);
        EXPECT_EQ(shininess, c.after_f8 ? 128 : 0);
        EXPECT_EQ(line_width, c.after_f8 ? 0.5f : 1);
        EXPECT_EQ(integer(GL_BLEND_SRC), c.after_f8 ? GL_SRC_ALPHA : GL_ONE);
        EXPECT_EQ(integer(GL_BLEND_DST), c.after_f8 ? GL_ONE_MINUS_SRC_ALPHA : GL_ZERO);
        // These the presets set to what the context already holds.
        EXPECT_EQ(integer(GL_COLOR_MATERIAL_FACE), GL_FRONT_AND_BACK);
        EXPECT_EQ(integer(GL_COLOR_MATERIAL_PARAMETER), GL_AMBIENT_AND_DIFFUSE);
        EXPECT_EQ(integer(GL_POLYGON_MODE), GL_FILL);
        EXPECT_EQ(integer(GL_SHADE_MODEL), GL_FLAT);
        EXPECT_EQ(integer(GL_LINE_SMOOTH_HINT), GL_DONT_CARE);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(integer(GL_MATRIX_MODE), GL_PROJECTION) << "Pohled comes last";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// What the user sees: F4 green, F5 red, F6 blue, F7 yellow (red and green) with the other channels near zero,
// F3 the photograph as it was. The unscaled colours saturate, so a lit channel shows the photograph's own.
TEST(GlLighting, ColouredLightsTintThePhotographAndF3BringsItBack) {
    viewer::Form1& f = shown_viewer();
    f.FullRedraw();
    const std::array<double, 3> original = mean_colour();
    for (double c : original) ASSERT_GT(c, 40) << "the photograph shows in every channel";
    struct Case {
        int16_t code;
        const char* name;
        std::array<bool, 3> lit;
    };
    const Case cases[] = {
        {115, "F4 green", {false, true, false}},
        {116, "F5 red", {true, false, false}},
        {117, "F6 blue", {false, false, true}},
        {118, "F7 yellow", {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key(f, c.code);
        const std::array<double, 3> m = mean_colour();
        SCOPED_TRACE(testing::Message() << "mean " << m[0] << " " << m[1] << " " << m[2]);
        for (int i = 0; i < 3; ++i) {
            if (c.lit[i])
                EXPECT_NEAR(m[i], original[i], 0.5) << "channel " << i;
            else
                EXPECT_LT(m[i], 12) << "channel " << i;
        }
    }
    key(f, 114);
    const std::array<double, 3> back = mean_colour();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], original[i], 0.01) << "channel " << i;
}

namespace {

// The calls a key makes, noted through recording stand-ins in this program's import table.
std::vector<std::string> g_calls;

std::string hex(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%#x", v);
    return buf;
}

#define STAND_IN(ret, name, params, args, note)                  \
    using name##_fn = ret(WINAPI*) params;                       \
    name##_fn real_##name = nullptr;                             \
    ret WINAPI noted_##name params {                             \
        g_calls.push_back(note);                                 \
        return real_##name args;                                 \
    }

STAND_IN(void, glEnable, (GLenum cap), (cap), "glEnable " + hex(cap))
STAND_IN(void, glDisable, (GLenum cap), (cap), "glDisable " + hex(cap))
STAND_IN(void, glLightfv, (GLenum l, GLenum p, const GLfloat* v), (l, p, v), "glLightfv " + hex(p))
STAND_IN(void, glMaterialfv, (GLenum f, GLenum p, const GLfloat* v), (f, p, v), "glMaterialfv " + hex(p))
STAND_IN(void, glNewList, (GLuint list, GLenum mode), (list, mode), "glNewList " + std::to_string(list))
STAND_IN(void, glCallList, (GLuint list), (list), "glCallList " + std::to_string(list))
STAND_IN(void, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h), "glViewport")
STAND_IN(BOOL, SwapBuffers, (HDC dc), (dc), "SwapBuffers")

template <class F>
void put_stand_in(const char* dll, const char* name, F& real, F stand_in) {
    real = reinterpret_cast<F>(importpatch::replace(dll, name, reinterpret_cast<void*>(stand_in)));
    ASSERT_NE(real, nullptr) << name;
}

}  // namespace

TEST(GlLighting, EachKindOfKeyMakesItsCallsInOrderAndAPresetPaintsOnceInsideOtoc) {
    viewer::Form1& f = shown_viewer();
    put_stand_in("opengl32.dll", "glEnable", real_glEnable, noted_glEnable);
    put_stand_in("opengl32.dll", "glDisable", real_glDisable, noted_glDisable);
    put_stand_in("opengl32.dll", "glLightfv", real_glLightfv, noted_glLightfv);
    put_stand_in("opengl32.dll", "glMaterialfv", real_glMaterialfv, noted_glMaterialfv);
    put_stand_in("opengl32.dll", "glNewList", real_glNewList, noted_glNewList);
    put_stand_in("opengl32.dll", "glCallList", real_glCallList, noted_glCallList);
    put_stand_in("opengl32.dll", "glViewport", real_glViewport, noted_glViewport);
    put_stand_in("gdi32.dll", "SwapBuffers", real_SwapBuffers, noted_SwapBuffers);

    using Calls = std::vector<std::string>;
    const std::string lighting = hex(GL_LIGHTING), light0 = hex(GL_LIGHT0), light1 = hex(GL_LIGHT1);
    struct Case {
        const char* name;
        int16_t code;
        Calls want;
    };
    const Case cases[] = {
        {"F4: the preset, one paint in otoc, then Pohled",
         115,
         {"glEnable " + lighting, "glEnable " + light0, "glEnable " + light1, "glLightfv " + hex(GL_AMBIENT),
          "glLightfv " + hex(GL_DIFFUSE), "glLightfv " + hex(GL_SPECULAR), "glNewList 1", "SwapBuffers", "glViewport"}},
        {"F3",
         114,
         {"glDisable " + lighting, "glDisable " + light0, "glDisable " + light1, "glLightfv " + hex(GL_AMBIENT),
          "glLightfv " + hex(GL_DIFFUSE), "glLightfv " + hex(GL_SPECULAR), "glNewList 1", "SwapBuffers", "glViewport"}},
        {"Home: a quick redraw", 36, {"glCallList 1", "SwapBuffers"}},
        {"Left: a quick redraw", 37, {"glCallList 1", "SwapBuffers"}},
        {"Page Down: a full redraw", 34, {"glNewList 1", "SwapBuffers", "glViewport", "glNewList 1", "SwapBuffers"}},
        {"F2: a full redraw", 113, {"glNewList 1", "SwapBuffers", "glViewport", "glNewList 1", "SwapBuffers"}},
        {"F1 shows the card and draws nothing", 112, {}},
        {"F9 hides it and draws nothing", 120, {}},
        {"Esc with the card hidden shows it and draws nothing", 27, {}},
        {"a key without a command", 'A', {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        key(f, c.code);
        const Calls got = g_calls;
        EXPECT_EQ(got, c.want);
    }
}

namespace {

toolkit::PictureBox& visible_notice(viewer::Form1& f) {
    return f.Foto_Orta_Mesaj.Visible() ? f.Foto_Orta_Mesaj : f.Foto_Dusuk_Mesaj;
}

// Counts the key-downs and mouse moves that the render surface's, the help card's and the visible notice's own
// handlers received, and hands them on.
struct Counted {
    explicit Counted(viewer::Form1& f) {
        wrap("Picture1", f.Picture1);
        wrap("Picture2", f.Picture2);
        wrap("notice", visible_notice(f));
    }
    std::map<std::string, int> keys, moves;
    void wrap(const std::string& name, toolkit::PictureBox& p) {
        auto key_down = p.KeyDown;
        auto mouse_move = p.MouseMove;
        ASSERT_TRUE(key_down && mouse_move) << name << " binds both events";
        p.KeyDown = [this, name, key_down](int16_t& code, int16_t shift) {
            ++keys[name];
            key_down(code, shift);
        };
        p.MouseMove = [this, name, mouse_move](int16_t b, int16_t s, float x, float y) {
            ++moves[name];
            mouse_move(b, s, x, y);
        };
    }
};

}  // namespace

TEST(ViewerInput, RealKeysReachWhicheverPictureControlHasTheFocusWithShiftAndCtrlIgnored) {
    viewer::Form1& f = shown_viewer();
    Counted counted(f);
    ASSERT_TRUE(visible_notice(f).Visible());
    ASSERT_TRUE(tt::pump_until([&] { return GetFocus() == f.Picture1.hWnd(); }, 3000)) << "Activate gave it the focus";

    f.vs.TourTick = 900;
    e2e::tap(VK_NEXT);
    ASSERT_TRUE(tt::pump_until([&] { return f.vs.FieldOfView == 103; }, 3000));
    EXPECT_EQ(f.vs.TourTick, 0);

    e2e::tap(VK_F1, e2e::kShift);  // Shift+F1 acts as F1
    ASSERT_TRUE(tt::pump_until([&] { return f.Picture2.Visible(); }, 3000));
    EXPECT_EQ(f.Picture2.Left(), 187);
    EXPECT_EQ(f.Picture2.Top(), 239);
    RECT card;
    GetWindowRect(f.Picture2.hWnd(), &card);
    EXPECT_EQ(card.left, 187);
    EXPECT_EQ(card.top, 239);
    EXPECT_EQ(card.right - card.left, 650);
    EXPECT_EQ(card.bottom - card.top, 290);

    e2e::tap(VK_HOME, e2e::kCtrl);  // Ctrl+Home scales as Home
    ASSERT_TRUE(tt::pump_until([&] { return f.vs.ViewScale != 0.6f; }, 3000));
    EXPECT_EQ(f.vs.ViewScale, static_cast<float>(0.6f * (1 + 0.1)));
    EXPECT_EQ(counted.keys["Picture1"], 5) << "Page Down, Shift, F1, Ctrl, Home";

    f.Picture2.SetFocus();
    ASSERT_EQ(GetFocus(), f.Picture2.hWnd());
    f.vs.TourTick = 900;
    e2e::tap(VK_RIGHT);
    ASSERT_TRUE(tt::pump_until([&] { return f.vs.RotY == 1; }, 3000));
    EXPECT_EQ(f.vs.TourTick, 0);
    EXPECT_EQ(counted.keys["Picture2"], 1);

    visible_notice(f).SetFocus();
    e2e::tap(VK_DOWN);
    ASSERT_TRUE(tt::pump_until([&] { return f.vs.RotX == 1; }, 3000));
    EXPECT_EQ(counted.keys["notice"], 1);
    e2e::tap(VK_F9);
    ASSERT_TRUE(tt::pump_until([&] { return !f.Picture2.Visible(); }, 3000));
    EXPECT_EQ(counted.keys["notice"], 2);
    EXPECT_EQ(counted.keys["Picture1"], 5);
}

// Over the render surface, the help card or a notice, a move runs one step with the position the step before
// read, then restarts the tour; the first of a run brings the cursor to the centre without a turn. Showing or
// hiding a panel under the cursor may bring a move of its own; the turn is the same, since the travel adds up.
TEST(ViewerInput, MouseMovesOverAnyVisiblePictureTurnTheViewOneEventBehind) {
    viewer::Form1& f = shown_viewer();
    Counted counted(f);
    auto cursor_read_at = [](int x, int y) { return Fare::CursorPoint.x == x && Fare::CursorPoint.y == y; };

    f.vs.TourTick = 700;
    e2e::mouse_to(700, 500);
    ASSERT_TRUE(tt::pump_until([&] { return f.vs.LastCursorX == 512 && cursor_read_at(512, 384); }, 3000));
    POINT at;
    GetCursorPos(&at);
    EXPECT_EQ(at.x, 512) << "the first step of the run brought the cursor to the centre";
    EXPECT_EQ(at.y, 384);
    EXPECT_EQ(f.vs.LastCursorY, 384);
    EXPECT_EQ(f.vs.RotX, 0);
    EXPECT_EQ(f.vs.RotY, 0);
    EXPECT_EQ(f.vs.TourTick, 0);
    EXPECT_GE(counted.moves["Picture1"], 1);

    key(f, viewer::kKeyF1);
    f.vs.TourTick = 700;
    e2e::mouse_to(300, 300);  // over the card
    ASSERT_TRUE(tt::pump_until([&] { return counted.moves["Picture2"] >= 1 && cursor_read_at(300, 300); }, 3000));
    EXPECT_EQ(f.vs.RotY, 0) << "this step worked with the centre read before";
    EXPECT_EQ(f.vs.LastCursorX, 512);
    EXPECT_EQ(f.vs.TourTick, 0);

    key(f, viewer::kKeyF9);
    f.vs.TourTick = 700;
    e2e::mouse_to(300, 380);  // over the notice
    ASSERT_TRUE(tt::pump_until([&] { return counted.moves["notice"] >= 1 && cursor_read_at(300, 380); }, 3000));
    EXPECT_EQ(f.vs.RotY, -26.5f) << "(300 - 512) / 8";
    EXPECT_EQ(f.vs.RotX, -10.5f) << "(300 - 384) / 8";
    EXPECT_EQ(f.vs.TourTick, 0);

    counted.moves["Picture1"] = 0;
    e2e::mouse_to(100, 100);  // over the render surface
    ASSERT_TRUE(tt::pump_until([&] { return counted.moves["Picture1"] >= 1 && f.vs.LastCursorY == 380; }, 3000));
    EXPECT_EQ(f.vs.RotY, -26.5f);
    EXPECT_EQ(f.vs.RotX, -0.5f) << "(380 - 384) / 8";
    EXPECT_EQ(f.vs.LastCursorX, 300);
}

namespace {

bool g_fail_swaps = false;
int g_failed_swaps = 0;

// A redraw that fails as a toolkit call can, while armed.
BOOL WINAPI failing_SwapBuffers(HDC dc) {
    if (!g_fail_swaps) return real_SwapBuffers(dc);
    ++g_failed_swaps;
    throw toolkit::Failure(toolkit::kErrInvalidCall);
}

}  // namespace

// The handlers' second statement runs on its own: a step that fails at its redraw (before it reads the cursor)
// still restarts the tour's count.
TEST(ViewerInput, AMouseMoveWhoseStepFailsStillSetsTourTickToZero) {
    viewer::Form1& f = shown_viewer();
    e2e::mouse_to(700, 500);
    ASSERT_TRUE(tt::pump_until([&] { return f.vs.LastCursorX == 512 && Fare::CursorPoint.x == 512; }, 3000));
    ASSERT_TRUE(tt::settle(3000));
    put_stand_in("gdi32.dll", "SwapBuffers", real_SwapBuffers, failing_SwapBuffers);
    g_fail_swaps = true;
    f.vs.TourTick = 700;
    e2e::mouse_to(600, 384);
    const bool failed = tt::pump_until([&] { return g_failed_swaps >= 1; }, 3000) && tt::settle(3000);
    g_fail_swaps = false;
    importpatch::replace("gdi32.dll", "SwapBuffers", reinterpret_cast<void*>(real_SwapBuffers));
    ASSERT_TRUE(failed) << "the step reached its redraw";
    EXPECT_EQ(f.vs.TourTick, 0);
    EXPECT_EQ(Fare::CursorPoint.x, 512) << "the step ended at its redraw, so the cursor was not read afresh";
}

TEST(ViewerInput, AMouseMoved80PixelsRightTurnsTenDegreesWhenTheNextMoveArrives) {
    viewer::Form1& f = shown_viewer();
    e2e::mouse_to(700, 500);
    ASSERT_TRUE(tt::pump_until([&] { return f.vs.LastCursorX == 512 && Fare::CursorPoint.x == 512; }, 3000));
    const float rot_y = f.vs.RotY, rot_x = f.vs.RotX;
    e2e::mouse_to(592, 384);
    ASSERT_TRUE(tt::pump_until([&] { return Fare::CursorPoint.x == 592; }, 3000));
    EXPECT_EQ(f.vs.RotY, rot_y) << "not yet";
    e2e::mouse_to(592, 390);
    ASSERT_TRUE(tt::pump_until([&] { return f.vs.LastCursorX == 592; }, 3000));
    EXPECT_EQ(f.vs.RotY, rot_y + 10);
    EXPECT_EQ(f.vs.RotX, rot_x);
}

namespace {

// Sizes the viewer window through the form, in twips, and waits until its client area has the size.
bool resize_to(viewer::Form1& f, int w, int h) {
    f.Move(0, 0, static_cast<float>(w * toolkit::TwipsPerPixelX()), static_cast<float>(h * toolkit::TwipsPerPixelY()));
    return tt::pump_until([&] { return f.ScaleWidth() == w && f.ScaleHeight() == h; }, 3000);
}

}  // namespace

// Through the form, as the toolkit resizes it: the notices are centred anew, the help card stays where F1 put it.
TEST(ViewerResize, MovesTheNoticesAndLeavesTheHelpCardWhereF1PutIt) {
    viewer::Form1& f = shown_viewer();
    key(f, viewer::kKeyF1);
    ASSERT_TRUE(f.Picture2.Visible());
    ASSERT_EQ(f.Picture2.Left(), 187);
    ASSERT_EQ(f.Picture2.Top(), 239);
    ASSERT_TRUE(resize_to(f, 800, 600));
    for (toolkit::PictureBox* notice : {&f.Foto_Orta_Mesaj, &f.Foto_Dusuk_Mesaj}) {
        EXPECT_EQ(notice->Left(), 95);
        EXPECT_EQ(notice->Top(), 260);
    }
    EXPECT_TRUE(f.Picture2.Visible());
    EXPECT_EQ(f.Picture2.Left(), 187);
    EXPECT_EQ(f.Picture2.Top(), 239);
    RECT card;
    GetWindowRect(f.Picture2.hWnd(), &card);
    EXPECT_EQ(card.left, 187);
    EXPECT_EQ(card.top, 239);
}

// An odd client size leaves the notices a half pixel that the toolkit keeps; only their windows are whole.
TEST(ViewerResize, AnOddClientSizeGivesTheNoticesAHalfPixelPlace) {
    viewer::Form1& f = shown_viewer();
    ASSERT_TRUE(resize_to(f, 801, 601));
    for (toolkit::PictureBox* notice : {&f.Foto_Orta_Mesaj, &f.Foto_Dusuk_Mesaj}) {
        EXPECT_EQ(notice->Left(), 95.5f) << "801 / 2 - 305";
        EXPECT_EQ(notice->Top(), 260.5f) << "601 / 2 - 40";
    }
}

namespace {

// Noted as the program ends: whether the render surface has its own window procedure back (that of every other
// picture control) and the cursor's display count.
void report_end() {
    viewer::Form1& f = viewer::TheForm1();
    const bool restored = GetWindowLongPtrW(f.Picture1.hWnd(), GWLP_WNDPROC) ==
                          GetWindowLongPtrW(f.Foto_Buyuk.hWnd(), GWLP_WNDPROC);
    const int count = ShowCursor(TRUE) - 1;
    std::fprintf(stderr, "end: wheel procedure %s, cursor count %d\n", restored ? "restored" : "kept", count);
    std::fflush(stderr);
}

// Shows the viewer, sends the keys through the keyboard and waits for the end; returns only when none came.
void run_until_the_end(std::initializer_list<WORD> keys) {
    viewer::Form1& f = shown_viewer();
    if (GetWindowLongPtrA(f.Picture1.hWnd(), GWLP_WNDPROC) !=
        reinterpret_cast<LONG_PTR>(&GLinicializace::WheelWindowProc)) {
        std::fprintf(stderr, "the wheel is not hooked\n");
        return;
    }
    toolkit::detail::set_end_observer(report_end);
    if (!tt::pump_until([&] { return GetFocus() == f.Picture1.hWnd(); }, 3000)) return;
    for (WORD k : keys) {
        e2e::tap(k);
        tt::pump_for(100);
    }
    tt::pump_for(5000);
}

}  // namespace

TEST(ViewerExit, F10AndEscWithTheCardShownEndAtOnceWithTheWheelUnhookedAndTheCursorShown) {
    const char* const kCleanEnd = "end: wheel procedure restored, cursor count 0";
    EXPECT_EXIT(run_until_the_end({VK_F10}), testing::ExitedWithCode(0), kCleanEnd) << "F10";
    EXPECT_EXIT(run_until_the_end({VK_F1, VK_F10}), testing::ExitedWithCode(0), kCleanEnd) << "F10, card shown";
    EXPECT_EXIT(run_until_the_end({VK_F1, VK_ESCAPE}), testing::ExitedWithCode(0), kCleanEnd) << "F1, Esc";
    EXPECT_EXIT(run_until_the_end({VK_ESCAPE, VK_ESCAPE}), testing::ExitedWithCode(0), kCleanEnd) << "Esc, Esc";
}
