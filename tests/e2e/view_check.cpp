/*
 * Decides whether a screen capture shows the panorama as a given view should, by working out what
 * the photograph would put at a grid of screen points. shows_view hands the capture to agreement,
 * which follows each point through the expected matrices to the sphere, samples the photograph
 * there and sums up the colour distances as a median and a 90th percentile. The view comes from
 * the probe's state or is the default one, and areas covered by other windows are passed in to be
 * skipped. Two helpers need no view: one asks only for a bright, varied picture, the other waits
 * for a screen that stands still.
 */
#include "view_check.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "../win/gl_view_math.h"

namespace e2e {

namespace {

// Not masked, so the top byte of a pixel must be zero.
int red(uint32_t c) { return static_cast<int>(c >> 16); }
int green(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int blue(uint32_t c) { return static_cast<int>(c & 0xFF); }

// Right and bottom are exclusive, as usual for a RECT: left 100, right 200 and margin 6 cover x
// from 94 to 205.
bool in_any(const std::vector<RECT>& rects, int x, int y, int margin) {
    for (const RECT& r : rects)
        if (x >= r.left - margin && x < r.right + margin && y >= r.top - margin && y < r.bottom + margin) return true;
    return false;
}

uint32_t bilinear(const Image& img, double u, double v) {
    // Keeps the right and lower neighbours inside the picture: at width 2048, x is at most 2046.
    // Both sides must be at least 2 pixels, or the upper bound falls below the lower.
    u = std::clamp(u, 0.0, img.width - 1.001);
    v = std::clamp(v, 0.0, img.height - 1.001);
    const int x = static_cast<int>(u), y = static_cast<int>(v);
    const double fx = u - x, fy = v - y;
    const int x1 = (x + 1) % img.width, y1 = std::min(y + 1, img.height - 1);
    uint32_t out = 0;
    // Each channel is blended by itself; a weighted mean stays within 0 to 255, so no channel
    // spills into the next.
    for (int shift = 16; shift >= 0; shift -= 8) {
        auto ch = [&](int xx, int yy) { return static_cast<double>((img.at(xx, yy) >> shift) & 0xFF); };
        const double c = (ch(x, y) * (1 - fx) + ch(x1, y) * fx) * (1 - fy) + (ch(x, y1) * (1 - fx) + ch(x1, y1) * fx) * fy;
        out |= static_cast<uint32_t>(std::lround(c)) << shift;
    }
    return out;
}

}  // namespace

int colour_distance(uint32_t a, uint32_t b) {
    // Whole-number division: channel differences of 3, 0 and 0 give 1, while a sum of 2 gives 0.
    return (std::abs(red(a) - red(b)) + std::abs(green(a) - green(b)) + std::abs(blue(a) - blue(b))) / 3;
}

View start_view() { return View{}; }

View view_of(const ProbeState& s) {
    View v;
    v.rot_x = s.RotX;
    v.rot_y = s.RotY;
    v.rot_z = s.RotZ;
    v.scale = s.ViewScale;
    v.fov = s.FieldOfView;
    return v;
}

// The photograph's top row is the north pole (t = 1).
Agreement agreement(const Image& screen, const Image& photo, const View& view, const std::vector<RECT>& skip) {
    const viewmath::Mat4 projection = viewmath::expected_projection(view.fov, screen.width, screen.height);
    const viewmath::Mat4 modelview = viewmath::expected_modelview(view.rot_x, view.rot_y, view.rot_z, view.scale);
    std::vector<int> d;
    // Samples the middles of 24-pixel cells: 1024 x 768 gives 43 x 32 = 1376 points before
    // skipping.
    for (int y = 12; y < screen.height; y += 24)
        for (int x = 12; x < screen.width; x += 24) {
            if (in_any(skip, x, y, 6)) continue;
            const viewmath::SpherePoint p = viewmath::seen_at(projection, modelview, x, y, screen.width, screen.height);
            // Pixel centres lie at halves, hence the 0.5: s = 0.5 at width 2048 gives 1023.5,
            // midway between pixels 1023 and 1024.
            const uint32_t want = bilinear(photo, p.s() * photo.width - 0.5, (1 - p.t()) * photo.height - 0.5);
            d.push_back(colour_distance(screen.at(x, y), want));
        }
    std::sort(d.begin(), d.end());
    Agreement a;
    a.samples = static_cast<int>(d.size());
    // With every point skipped there is nothing to index; samples stays 0, which shows_view turns
    // down. With 200 samples the picks are d[100] and d[180].
    if (!d.empty()) {
        a.median = d[d.size() / 2];
        a.p90 = d[d.size() * 9 / 10];
    }
    return a;
}

const Image& panorama_photo() {
    static const Image photo = load_asset("panorama_2048.jpg");
    return photo;
}

testing::AssertionResult shows_view(const Image& screen, const View& view, const std::vector<RECT>& skip) {
    const Image& photo = panorama_photo();
    if (photo.width != 2048) return testing::AssertionFailure() << "the photograph could not be read";
    if (screen.width == 0) return testing::AssertionFailure() << "no screen to compare";
    const Agreement a = agreement(screen, photo, view, skip);
    // Adds the figures to both outcomes, so a failed EXPECT_FALSE prints them too.
    auto described = [&](testing::AssertionResult r) {
        return r << "view RotX " << view.rot_x << " RotY " << view.rot_y << " RotZ " << view.rot_z << " scale "
                 << view.scale << " fov " << view.fov << ": median " << a.median << ", 90th percentile " << a.p90
                 << " over " << a.samples << " samples";
    };
    // Measured: median 0, 90th percentile 1 (same decoder, linear filtering, a faceted sphere).
    if (a.samples > 100 && a.median <= 3 && a.p90 <= 10) return described(testing::AssertionSuccess());
    return described(testing::AssertionFailure());
}

bool shows_a_picture(const Image& s, const std::vector<RECT>& skip) {
    int lit = 0, total = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < s.height; y += 8)
        for (int x = 0; x < s.width; x += 8) {
            if (in_any(skip, x, y, 4)) continue;
            const uint32_t c = s.at(x, y);
            ++total;
            if (red(c) + green(c) + blue(c) > 60) ++lit;
            // Dropping the low four bits makes close shades count as one: 0x123456 becomes
            // 0x103050.
            colours.insert(c & 0xF0F0F0);
        }
    return total > 0 && lit > total * 9 / 10 && colours.size() > 100;
}

// Gives an empty image when no two captures in a row were alike in time, so callers check the
// width.
Image settled_screen(DWORD timeout_ms) {
    const RECT whole = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    Image last = grab_screen(whole), now;
    if (wait_until(
            [&] {
                now = grab_screen(whole);
                if (now.px == last.px) return true;
                // Each capture is compared with the one just before it, not with the first.
                last = std::move(now);
                return false;
            },
            timeout_ms))
        return now;
    return Image();
}

}  // namespace e2e
