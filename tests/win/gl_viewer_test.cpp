// The viewer's OpenGL state, texture, matrices and frames, read back from the real context that showing
// the viewer window makes current in this process (full screen, topmost, cursor hidden).
#include <gtest/gtest.h>

#include <windows.h>

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "gl_view_math.h"
#include "viewer/form1.h"
#include "viewer/gl_setup.h"

#ifndef GL_BGR_EXT
#define GL_BGR_EXT 0x80E0
#endif

namespace {

using viewmath::Mat4;

// Shows the viewer once per process. Its timers are stopped so that no tour step changes the view
// under a test; nothing here may activate another window of this process, which would end it.
viewer::Form1& shown_viewer() {
    // The initialiser runs on the first call only. Later calls in the same process get the same
    // form, so tests share its window, its GL context and its view state; start values can be
    // expected only while no earlier test there has changed them.
    static viewer::Form1* form = [] {
        viewer::Form1& f = viewer::TheForm1();
        f.Show();
        f.Timer1.SetEnabled(false);
        f.Timer2.SetEnabled(false);
        return &f;
    }();
    return *form;
}

// glGetDoublev fills the sixteen numbers column by column, the layout of Mat4, so no transposing
// is needed.
Mat4 gl_matrix(GLenum which) {
    Mat4 r;
    glGetDoublev(which, r.m.data());
    return r;
}

void expect_matrix_near(const Mat4& actual, const Mat4& expected) {
    for (int i = 0; i < 16; ++i) {
        // The tolerance is absolute for small elements and relative for large ones, to leave room
        // for single-precision matrices: an expected 0.5 may be off by 2e-5, an expected 18 by
        // 3.6e-4.
        const double tol = 2e-5 * std::max(1.0, std::fabs(expected.m[i]));
        // The index runs down the columns, so element 14 is reported as row 2, column 3.
        EXPECT_NEAR(actual.m[i], expected.m[i], tol) << "element row " << i % 4 << " col " << i / 4;
    }
}

GLint matrix_mode() {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    return mode;
}

// Only stores the values. Nothing reaches OpenGL until the test calls otoc, Pohled or one of the
// redraws.
void set_view(viewer::Form1& f, float rot_x, float rot_y, float rot_z, float scale, int fov) {
    f.vs.RotX = rot_x;
    f.vs.RotY = rot_y;
    f.vs.RotZ = rot_z;
    f.vs.ViewScale = scale;
    f.vs.FieldOfView = fov;
}

}  // namespace

TEST(GlSetup, DrawingStateOnceTheViewerIsShown) {
    viewer::Form1& f = shown_viewer();
    // Without a current context on this thread, the queries below would have nothing to read from.
    ASSERT_NE(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentDC(), f.Picture1.hDC()) << "current on the render surface's own DC";

    // Starts from values that cannot be right, so a query that writes nothing fails the checks.
    GLfloat clear[4] = {-1, -1, -1, -1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0);
    EXPECT_EQ(clear[1], 0);
    EXPECT_EQ(clear[2], 0);
    EXPECT_EQ(clear[3], 1);
    GLfloat depth_clear = -1;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth_clear);
    EXPECT_EQ(depth_clear, 1);
    GLint shade = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(shade, GL_FLAT);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    // Left at OpenGL's defaults.
    GLint depth_func = 0, env_mode = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depth_func);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env_mode);
    EXPECT_EQ(depth_func, GL_LESS);
    EXPECT_EQ(env_mode, GL_MODULATE);

    EXPECT_TRUE(glIsList(1)) << "the showing painted, which builds SphereList";
    EXPECT_FALSE(glIsList(2));
    // An error stays recorded until it is read, so this also catches one left over from setting up
    // the window, not just from the queries above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GlSetup, RenderSurfaceHasADoubleBufferedOpenGlFormatWith24DepthBits) {
    viewer::Form1& f = shown_viewer();
    HDC dc = f.Picture1.hDC();
    int index = GetPixelFormat(dc);
    // Pixel format indices start at 1; 0 means that none was set on this DC.
    ASSERT_GT(index, 0);
    PIXELFORMATDESCRIPTOR pfd = {};
    ASSERT_GT(DescribePixelFormat(dc, index, sizeof pfd, &pfd), 0);
    EXPECT_NE(pfd.dwFlags & PFD_DOUBLEBUFFER, 0u);
    EXPECT_NE(pfd.dwFlags & PFD_SUPPORT_OPENGL, 0u);
    EXPECT_EQ(pfd.iPixelType, PFD_TYPE_RGBA);
    EXPECT_GE(pfd.cColorBits, 24);
    EXPECT_EQ(pfd.cDepthBits, 24);
    GLint depth_bits = 0;
    GLboolean double_buffer = GL_FALSE;
    // The depth bits and double buffering are asked for a second time through OpenGL, so the
    // context must agree with the format that GDI describes.
    glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
    glGetBooleanv(GL_DOUBLEBUFFER, &double_buffer);
    EXPECT_EQ(depth_bits, 24);
    EXPECT_TRUE(double_buffer);
}

TEST(GlSetup, ViewStateOnceTheViewerIsShown) {
    const viewer::ViewState& vs = shown_viewer().vs;
    EXPECT_EQ(vs.RotX, 0);
    EXPECT_EQ(vs.RotY, 0);
    EXPECT_EQ(vs.RotZ, 0);
    EXPECT_EQ(vs.ViewScale, 0.6f);
    EXPECT_EQ(vs.FieldOfView, 100);
    EXPECT_EQ(vs.Eye.x, 0);
    EXPECT_EQ(vs.Eye.y, 0);
    EXPECT_EQ(vs.Eye.z, 18);
    EXPECT_EQ(vs.Target.x, 0);
    EXPECT_EQ(vs.Target.y, 0);
    EXPECT_EQ(vs.Target.z, 0);
    EXPECT_EQ(vs.LastCursorX, 0);
    EXPECT_EQ(vs.LastCursorY, 0);
    EXPECT_EQ(vs.TourTick, 0);
    ASSERT_EQ(vs.TextureNames.size(), 2u);
    // OpenGL never hands out 0 as a generated texture name, so a nonzero first entry shows that a
    // name was made, and the 0 after it that the second was not.
    EXPECT_NE(vs.TextureNames[0], 0u);
    EXPECT_EQ(vs.TextureNames[1], 0u);
}

TEST(GlSetup, SetupPaletteSelectsNothingIntoADcWhoseFormatNeedsNoPalette) {
    HDC dc = shown_viewer().Picture1.hDC();
    PIXELFORMATDESCRIPTOR pfd = {};
    DescribePixelFormat(dc, GetPixelFormat(dc), sizeof pfd, &pfd);
    // The premise of the test: only with a format that needs no palette must SetupPalette leave
    // the DC alone.
    ASSERT_EQ(pfd.dwFlags & PFD_NEED_PALETTE, 0u);
    HGDIOBJ before = GetCurrentObject(dc, OBJ_PAL);
    GLinicializace::SetupPalette(dc);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), before);
    EXPECT_EQ(before, GetStockObject(DEFAULT_PALETTE));
}

TEST(GlTexture, BoundTextureHoldsTheLargePhotographBottomRowFirst) {
    viewer::Form1& f = shown_viewer();
    GLint max_size = 0, bound = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    ASSERT_GT(max_size, 2048) << "this test expects a platform that takes the large photograph";
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), f.vs.TextureNames[0]);

    GLint width = 0, height = 0, alpha_bits = -1, min_filter = 0, mag_filter = 0, wrap_s = 0, wrap_t = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alpha_bits);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag_filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap_s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap_t);
    EXPECT_EQ(width, 2048);
    EXPECT_EQ(height, 2048);
    EXPECT_EQ(alpha_bits, 0) << "three components";
    EXPECT_EQ(min_filter, GL_LINEAR);
    EXPECT_EQ(mag_filter, GL_LINEAR);
    EXPECT_EQ(wrap_s, GL_REPEAT);
    EXPECT_EQ(wrap_t, GL_REPEAT);
    // A width of 0 is how OpenGL reports a level that was never given an image.
    GLint level1_width = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1_width);
    EXPECT_EQ(level1_width, 0) << "no mipmaps";

    // Through the file and back, byte for byte: texture row 0 is the picture's bottom row.
    const toolkit::Dib* photo = f.Foto_Buyuk.Picture();
    ASSERT_NE(photo, nullptr);
    ASSERT_EQ(photo->width, 2048);
    std::vector<uint8_t> texels(static_cast<size_t>(2048) * 2048 * 3);
    // A row of 2048 texels takes 6144 bytes, a multiple of 4, so this alignment adds no padding
    // and the buffer size of 2048 * 2048 * 3 is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Read in blue, green, red order to match the bytes of the picture's own bits.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR_EXT, GL_UNSIGNED_BYTE, texels.data());
    // Equal sizes are asserted first because the loop below indexes both arrays while checking the
    // length of only one.
    ASSERT_EQ(texels.size(), photo->bits.size());
    size_t first_diff = 0;
    while (first_diff < texels.size() && texels[first_diff] == photo->bits[first_diff]) ++first_diff;
    EXPECT_EQ(first_diff, texels.size()) << "first differing byte in texture row " << first_diff / 6144;

    EXPECT_TRUE(f.Foto_Orta_Mesaj.Visible());
    EXPECT_FALSE(f.Foto_Dusuk_Mesaj.Visible());
    EXPECT_EQ(GetFileAttributesW(L"C:\\tarvesk\\zendikor.com"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(L"C:\\tarvesk"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(toolkit::PixelBuffer::kept_bytes(), 0u) << "no picture memory kept after the load";
}

TEST(GlView, OtocLoadsRotationsXYZThenScaleIntoTheModelView) {
    viewer::Form1& f = shown_viewer();
    struct Case {
        float rot_x, rot_y, rot_z, scale;
    };
    // Angles past a full turn need no reducing: 400.5 and -725.25 must give the same turns as 40.5
    // and -5.25.
    const Case cases[] = {
        {0, 0, 0, 0.6f},
        {30, 0, 0, 0.6f},
        {0, -45, 0, 1.5f},
        {-20, 135, 0, 0.00321f},
        {400.5f, -725.25f, 0, 9.99999f},
        {10, 20, 30, 2},  // a z turn pins the order of all three
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "RotX " << c.rot_x << " RotY " << c.rot_y << " RotZ " << c.rot_z
                                        << " scale " << c.scale);
        set_view(f, c.rot_x, c.rot_y, c.rot_z, c.scale, 100);
        f.otoc();
        EXPECT_EQ(matrix_mode(), GL_MODELVIEW);
        expect_matrix_near(gl_matrix(GL_MODELVIEW_MATRIX),
                           viewmath::expected_modelview(c.rot_x, c.rot_y, c.rot_z, c.scale));
    }
}

TEST(GlView, PohledSetsViewportAndPerspectiveTimesLookAtOnTheProjection) {
    viewer::Form1& f = shown_viewer();
    struct Case {
        int fov, width, height;
    };
    // The surfaces range from 3.2 times as wide as high to a third as wide as high. The angle is
    // the vertical one: at 60 degrees on 1024 by 768 the vertical factor is 1.732 and the
    // horizontal one 1.732 / (4/3) = 1.299.
    const Case cases[] = {{100, 1024, 768}, {60, 1024, 768}, {120, 1024, 768}, {94, 640, 200}, {100, 300, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fov " << c.fov << " surface " << c.width << "x" << c.height);
        f.Picture1.SetWidth(static_cast<float>(c.width));
        f.Picture1.SetHeight(static_cast<float>(c.height));
        set_view(f, 0, 0, 0, 0.6f, c.fov);
        f.Pohled();
        EXPECT_EQ(matrix_mode(), GL_PROJECTION);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], c.width);
        EXPECT_EQ(viewport[3], c.height);
        expect_matrix_near(gl_matrix(GL_PROJECTION_MATRIX), viewmath::expected_projection(c.fov, c.width, c.height));
    }
}

TEST(GlView, QuickRedrawAfterFullRedrawSelectsTheModelViewAndKeepsTheProjection) {
    viewer::Form1& f = shown_viewer();
    set_view(f, 0, 0, 0, 0.6f, 80);
    f.FullRedraw();
    // A full redraw ends with the projection selected. The quick redraw must therefore select the
    // model-view itself, or its rotations would land in the projection.
    EXPECT_EQ(matrix_mode(), GL_PROJECTION);
    const Mat4 projection = gl_matrix(GL_PROJECTION_MATRIX);
    expect_matrix_near(projection, viewmath::expected_projection(80, 1024, 768));

    set_view(f, 12, -33, 0, 1.25f, 80);
    f.QuickRedraw();
    EXPECT_EQ(matrix_mode(), GL_MODELVIEW);
    // Compared without a tolerance: the quick redraw must not touch the projection, not even to
    // load equal values with a rounding difference.
    EXPECT_EQ(gl_matrix(GL_PROJECTION_MATRIX).m, projection.m);
    expect_matrix_near(gl_matrix(GL_MODELVIEW_MATRIX), viewmath::expected_modelview(12, -33, 0, 1.25));
}

// ---- what a frame shows ----

namespace {

constexpr int kTexW = 256, kTexH = 128;

// Longitude as a point on a circle (red = cos, blue = sin, so the seam at s = 0 / 1 decodes too),
// latitude as green rising from the south pole; all of it linear enough for linear filtering.
std::vector<uint8_t> direction_texture() {
    std::vector<uint8_t> rgb(static_cast<size_t>(kTexW) * kTexH * 3);
    for (int j = 0; j < kTexH; ++j)
        for (int i = 0; i < kTexW; ++i) {
            // Taken at the texel's centre. Column 192 lies at 270.7 degrees and stores red 130 and
            // blue 1, which decode gives back as 270.9.
            const double a = 2 * viewmath::kPi * (i + 0.5) / kTexW;
            uint8_t* p = &rgb[(static_cast<size_t>(j) * kTexW + i) * 3];
            p[0] = static_cast<uint8_t>(std::lround(128 + 127 * std::cos(a)));
            p[1] = static_cast<uint8_t>(2 * j + 1);  // 256 t at the texel's centre
            p[2] = static_cast<uint8_t>(std::lround(128 + 127 * std::sin(a)));
        }
    return rgb;
}

void upload_direction_texture() {
    const std::vector<uint8_t> rgb = direction_texture();
    // Replaces the image of whichever texture is bound, so the photograph is gone for the rest of
    // the process. A row of 768 bytes is a multiple of 4 and fits OpenGL's default row alignment.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTexW, kTexH, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // top row first
    // Takes y from the top while the rows lie bottom row first in memory: in a frame 768 high, y =
    // 0 reads stored row 767.
    const uint8_t* at(int x, int y) const {
        return &rgb[(static_cast<size_t>(height - 1 - y) * width + x) * 3];
    }
};

// What the last swap put on the screen, read from the screen itself.
Frame screen(int width, int height) {
    // Waits for OpenGL and GDI to finish their pending drawing, so the copy below does not catch
    // an older picture.
    glFinish();
    GdiFlush();
    Frame fr;
    fr.width = width;
    fr.height = height;
    HDC screen_dc = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen_dc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height;  // bottom-up, as glReadPixels would give it
    bi.bmiHeader.biPlanes = 1;
    // With four bytes per pixel the rows have no padding, which lets the loop below run through
    // all pixels with a single index.
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen_dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, width, height, screen_dc, 0, 0, SRCCOPY);
    // GDI may hold the copy back in a batch; it has to be carried out before the bitmap's memory
    // is read directly.
    GdiFlush();
    fr.rgb.resize(static_cast<size_t>(width) * height * 3);
    const auto* bgra = static_cast<const uint8_t*>(bits);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        fr.rgb[i * 3] = bgra[i * 4 + 2];
        fr.rgb[i * 3 + 1] = bgra[i * 4 + 1];
        fr.rgb[i * 3 + 2] = bgra[i * 4];
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen_dc);
    return fr;
}

// The inverse of direction_texture: red and blue are centred on 128 and give the angle, and green
// 128 gives latitude 0. The angle comes out between -180 and 180 and is moved to 0 to 360.
viewmath::SpherePoint decode(const uint8_t* p) {
    double lon = std::atan2(p[2] - 128.0, p[0] - 128.0) * 180 / viewmath::kPi;
    if (lon < 0) lon += 360;
    return {lon, p[1] / 256.0 * 180 - 90};
}

// Shows the direction texture at full screen with the notices out of the way.
viewer::Form1& viewer_with_direction_texture() {
    viewer::Form1& f = shown_viewer();
    f.Foto_Orta_Mesaj.SetVisible(false);
    f.Foto_Dusuk_Mesaj.SetVisible(false);
    upload_direction_texture();
    // The pixel positions and expected matrices of the frame tests assume this size.
    EXPECT_EQ(f.Picture1.ScaleWidth(), 1024);
    EXPECT_EQ(f.Picture1.ScaleHeight(), 768);
    return f;
}

void expect_shows(const Frame& fr, int x, int y, viewmath::SpherePoint want) {
    const viewmath::SpherePoint got = decode(fr.at(x, y));
    SCOPED_TRACE(testing::Message() << "pixel (" << x << ", " << y << ") shows lon " << got.lon_deg << " lat "
                                    << got.lat_deg << ", expected lon " << want.lon_deg << " lat " << want.lat_deg);
    EXPECT_NEAR(got.lat_deg, want.lat_deg, 1.5);
    // Circles of latitude shrink towards the poles, so the same error on the sphere spans more
    // longitude: 1.5 degrees are allowed at the equator, 3 at latitude 60. The distance goes the
    // shorter way round, so 359 and 1 are 2 apart.
    EXPECT_LE(viewmath::lon_distance(got.lon_deg, want.lon_deg), 1.5 / std::cos(want.lat_deg * viewmath::kPi / 180));
}

}  // namespace

TEST(GlFrame, AtTheStartTheCentreShowsLongitude270OnTheEquatorAndTheTopTheNorth) {
    viewer::Form1& f = viewer_with_direction_texture();
    // Draws the view as it stands, without set_view, so it relies on zero angles and a field of
    // view of 100.
    f.FullRedraw();
    const Frame fr = screen(1024, 768);
    // The eye looks down -z: the direction (cos lon, sin lon) = (0, -1).
    expect_shows(fr, 512, 384, {270, 0});
    const viewmath::SpherePoint top = decode(fr.at(512, 2)), bottom = decode(fr.at(512, 765));
    EXPECT_NEAR(top.lat_deg, 50, 2) << "half the vertical field of view above the horizon";
    EXPECT_NEAR(bottom.lat_deg, -50, 2);
    const viewmath::SpherePoint left = decode(fr.at(2, 384)), right = decode(fr.at(1021, 384));
    // Half the horizontal view is about 58 degrees, which puts the edges near 212 and 328. Neither
    // crosses the seam, so plain comparisons are enough.
    EXPECT_LT(left.lon_deg, 270) << "longitude grows to the right";
    EXPECT_GT(right.lon_deg, 270);
}

TEST(GlFrame, EveryViewShowsWhatItsMatricesPredict) {
    viewer::Form1& f = viewer_with_direction_texture();
    struct Case {
        float rot_x, rot_y, scale;
        int fov;
        bool quick;  // a turn or a scale redraws quickly; a zoom in full
    };
    // At scale 0.00321 the sphere's radius is 8000 * 0.00321 = 25.68, so the eye at distance 18 is
    // inside but far off centre. At 9.99999 it is just under 80000, still nearer than the far
    // plane at 100000.
    const Case cases[] = {
        {0, 90, 0.6f, 100, true},  // the centre moves onto the seam at longitude 0
        {0, -90, 0.6f, 100, true},
        {30, 0, 0.6f, 100, true},
        {-25, 200, 0.6f, 100, true},
        {15, 45, 0.00321f, 100, true},
        {0, 0, 9.99999f, 100, true},
        {0, 30, 0.6f, 60, false},
        {-10, 0, 0.6f, 120, false},
    };
    const int probes[][2] = {{512, 384}, {512, 40}, {512, 730}, {60, 384}, {960, 384}, {200, 150}, {850, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "RotX " << c.rot_x << " RotY " << c.rot_y << " scale " << c.scale << " fov "
                                        << c.fov << (c.quick ? " quick" : " full"));
        set_view(f, 0, 0, 0, 0.6f, c.fov);
        // A quick redraw keeps the projection it finds, so this full one must first bring in the
        // row's field of view. It also makes sure that the turned view differs from what was drawn
        // before.
        f.FullRedraw();
        set_view(f, c.rot_x, c.rot_y, 0, c.scale, c.fov);
        if (c.quick)
            f.QuickRedraw();
        else
            f.FullRedraw();
        const Frame fr = screen(1024, 768);
        // Both matrices come from the independent calculation, not from the context, so an error
        // in the viewer's own matrices cannot cancel out.
        const Mat4 projection = viewmath::expected_projection(c.fov, 1024, 768);
        const Mat4 modelview = viewmath::expected_modelview(c.rot_x, c.rot_y, 0, c.scale);
        for (const auto& p : probes) {
            const viewmath::SpherePoint want = viewmath::seen_at(projection, modelview, p[0], p[1], 1024, 768);
            if (std::fabs(want.lat_deg) > 75) continue;  // longitude means little near a pole
            expect_shows(fr, p[0], p[1], want);
        }
    }
}

TEST(GlFrame, TurningRightByNinetyDegreesBringsTheDirectionTheModelViewMaps) {
    viewer::Form1& f = viewer_with_direction_texture();
    f.FullRedraw();
    f.vs.RotY = 90;
    f.QuickRedraw();
    const Frame fr = screen(1024, 768);
    // A vertex v is seen at Ry(90) v, so the centre (straight ahead, -z) shows Ry(-90) (0, 0, -1).
    const Mat4 back = viewmath::rotation(-90, 0, 1, 0);
    // The negated third column is the matrix applied to (0, 0, -1). Here x is 1 and z about 0, so
    // the expected longitude is 0, or 360 by rounding, which lon_distance treats as the same.
    const double x = -back.at(0, 2), z = -back.at(2, 2);
    double want_lon = std::atan2(z, x) * 180 / viewmath::kPi;
    if (want_lon < 0) want_lon += 360;
    expect_shows(fr, 512, 384, {want_lon, 0});
    // The turn should move the centre by 90 degrees; this bound fails a frame that still shows the
    // starting direction near 270.
    EXPECT_GT(viewmath::lon_distance(decode(fr.at(512, 384)).lon_deg, 270), 80) << "the view has turned";
}

TEST(GlFrame, EveryReplayOfTheSphereListClearsWhatWasDrawnBefore) {
    viewer::Form1& f = viewer_with_direction_texture();
    f.FullRedraw();
    // Paint a marker into the back buffer; the replay must clear it before drawing.
    glDisable(GL_TEXTURE_2D);
    // With the depth test on, the sphere already drawn could hide the marker.
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    // The projection is saved because the quick redraw does not rebuild it. The model-view is not,
    // since that redraw loads it anew.
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 0, 1);
    glRectf(-1, -1, 1, 1);
    // Each matrix mode has its own stack, so the projection must be selected again before the pop.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    // The texture is multiplied by the current colour. Left at magenta, it would wipe out green,
    // the channel that carries the latitude.
    glColor3f(1, 1, 1);
    f.QuickRedraw();
    const Frame fr = screen(1024, 768);
    expect_shows(fr, 512, 384, {270, 0});
    expect_shows(fr, 100, 100,
                 viewmath::seen_at(viewmath::expected_projection(100, 1024, 768),
                                   viewmath::expected_modelview(0, 0, 0, 0.6), 100, 100, 1024, 768));
}
