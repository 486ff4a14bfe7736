// The panorama sphere as data: the quad strips that Objekt hands to OpenGL, already as the floats it passes.
#pragma once

#include <vector>

namespace viewer {

constexpr int kSphereBands = 32;
constexpr int kSphereColumns = 65;  // the last repeats the first at longitude 360 degrees, with s = 1
constexpr int kBandVertices = 2 * kSphereColumns;

struct SphereVertex {
    float s, t;     // glTexCoord2f
    float x, y, z;  // glVertex3f
};

// One quad strip, south to north: vertices alternate upper edge, lower edge, column by column from
// longitude 0 (+x) through +z. Always kBandVertices long.
struct SphereBand {
    std::vector<SphereVertex> vertices;
};

// The kSphereBands strips from the south pole (y = -8000) to the north pole (y = +8000); t = j / 32 at
// latitude edge j. Drawing a band: glBegin(GL_QUAD_STRIP), glColor3f(1, 1, 1), then per vertex
// glTexCoord2f(s, t) and glVertex3f(x, y, z), then glEnd.
std::vector<SphereBand> make_sphere();

}  // namespace viewer
