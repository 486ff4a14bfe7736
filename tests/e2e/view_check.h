// The screen against the panorama photograph: what any view (rotations, scale, field of view) of the sphere
// should show at each pixel, worked out independently (tests/win/gl_view_math.h), compared with the pixels.
// With samples every 24 pixels the 90th percentile of the colour differences tells a turn of about one degree.
#pragma once

#include <windows.h>

#include <vector>

#include "harness.h"

namespace e2e {

struct View {
    double rot_x = 0, rot_y = 0, rot_z = 0;  // degrees
    double scale = 0.6;
    double fov = 100;  // vertical field of view, degrees
};

View start_view();                     // the view after the set-up: no turn, scale 0.6, field of view 100
View view_of(const ProbeState& state);  // the view the probe reports

struct Agreement {
    int samples = 0;
    int median = 0, p90 = 0;  // colour differences (mean over the channels, 0..255)
};

// How well screen (a full-screen capture from the origin) agrees with photo seen in view, skipping the given
// screen rectangles (and 6 pixels round them).
Agreement agreement(const Image& screen, const Image& photo, const View& view, const std::vector<RECT>& skip = {});

// The large photograph, decoded once.
const Image& panorama_photo();

// Success when the screen shows the large photograph in view (median difference at most 3, 90th percentile at
// most 10: measured 0 and 1 for the right view, above 10 for a view one degree off).
testing::AssertionResult shows_view(const Image& screen, const View& view, const std::vector<RECT>& skip = {});

// Lit and varied outside the skipped rectangles: a picture, not a cleared or an empty surface.
bool shows_a_picture(const Image& screen, const std::vector<RECT>& skip = {});

// The whole primary screen, once two captures in a row agree (a frame that has settled); an empty image when
// the screen keeps changing for timeout_ms.
Image settled_screen(DWORD timeout_ms = 5000);

int colour_distance(uint32_t a, uint32_t b);

}  // namespace e2e
