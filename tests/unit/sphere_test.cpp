/*
 * Checks the vertex strips of a textured sphere: their counts, texture coordinates, shared edges,
 * poles, closing column, radius and orientation. The tests read one mesh, built on first use and
 * never changed, mostly through upper and lower, which turn a band and a column into a vertex
 * index. Values that must match exactly are compared with ==, or by their bytes; computed
 * positions get the tolerance kTol.
 */
#include "viewer/sphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using viewer::SphereBand;
using viewer::SphereVertex;

// Vertex positions go through libm, which differs in the last bit between glibc and MinGW.
constexpr float kTol = 1e-2f;

const std::vector<SphereBand>& sphere() {
    static const std::vector<SphereBand> s = viewer::make_sphere();
    return s;
}

// A band stores its vertices in pairs, upper edge at even indices and lower edge at odd ones.
// Columns run from 0 to 64, so column 64 is the pair 128 and 129. The indices are not checked.
const SphereVertex& upper(int band, int column) { return sphere()[band].vertices[2 * column]; }
const SphereVertex& lower(int band, int column) { return sphere()[band].vertices[2 * column + 1]; }

// Compares bytes, so 0.0 and -0.0 count as different, and s and t must match as well as the
// position.
bool same_bits(const SphereVertex& a, const SphereVertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Sphere, HasThirtyTwoBandsOfSixtyFiveColumnPairs) {
    ASSERT_EQ(sphere().size(), 32u);
    for (const SphereBand& band : sphere()) EXPECT_EQ(band.vertices.size(), 130u);
}

TEST(Sphere, TextureCoordinatesFollowColumnAndLatitudeEdge) {
    for (int j = 0; j < 32; ++j) {
        for (int i = 0; i <= 64; ++i) {
            // Exact comparison holds here because multiples of 1/64 and 1/32 in this range have no
            // rounding in a float.
            EXPECT_EQ(upper(j, i).s, static_cast<float>(i) / 64) << j << "," << i;
            EXPECT_EQ(lower(j, i).s, static_cast<float>(i) / 64) << j << "," << i;
            EXPECT_EQ(upper(j, i).t, static_cast<float>(j + 1) / 32) << j << "," << i;
            EXPECT_EQ(lower(j, i).t, static_cast<float>(j) / 32) << j << "," << i;
        }
    }
}

TEST(Sphere, NeighbouringBandsShareTheirEdgeBitForBit) {
    for (int j = 0; j + 1 < 32; ++j)
        for (int i = 0; i <= 64; ++i) EXPECT_TRUE(same_bits(upper(j, i), lower(j + 1, i))) << j << "," << i;
}

TEST(Sphere, PolesLieOnTheYAxis) {
    for (int i = 0; i <= 64; ++i) {
        const SphereVertex& south = lower(0, i);
        const SphereVertex& north = upper(31, i);
        EXPECT_NEAR(south.y, -8000.0f, kTol);
        EXPECT_NEAR(north.y, 8000.0f, kTol);
        EXPECT_NEAR(south.x, 0.0f, kTol);
        EXPECT_NEAR(south.z, 0.0f, kTol);
        EXPECT_NEAR(north.x, 0.0f, kTol);
        EXPECT_NEAR(north.z, 0.0f, kTol);
    }
}

TEST(Sphere, LastColumnClosesTheStripAtTheFirstColumnsPlace) {
    for (int j = 0; j < 32; ++j) {
        for (const SphereVertex* v : {&sphere()[j].vertices[0], &sphere()[j].vertices[1]}) {
            // v points at vertex 0 or 1, so v[128] is vertex 128 or 129: the same edge, 64 columns
            // on.
            const SphereVertex& closing = v[128];
            EXPECT_EQ(v->s, 0.0f);
            EXPECT_EQ(closing.s, 1.0f);
            EXPECT_EQ(closing.t, v->t);
            EXPECT_NEAR(closing.x, v->x, kTol) << j;
            EXPECT_NEAR(closing.y, v->y, kTol) << j;
            EXPECT_NEAR(closing.z, v->z, kTol) << j;
        }
    }
}

TEST(Sphere, EveryVertexIsOnTheRadius8000Sphere) {
    for (const SphereBand& band : sphere())
        for (const SphereVertex& v : band.vertices)
            EXPECT_NEAR(std::sqrt(double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z), 8000.0, kTol);
}

TEST(Sphere, EquatorRunsFromPlusXThroughPlusZ) {
    struct Case {
        int column;
        float x, z;
    };
    // Edge 16 is the equator: the upper edge of band 15.
    const Case cases[] = {{0, 8000, 0}, {8, 5656.854f, 5656.854f}, {16, 0, 8000}, {32, -8000, 0}, {48, 0, -8000}};
    // 64 columns make a full turn, so column 8 is 45 degrees and x and z are both 8000 times
    // 0.7071.
    for (const Case& c : cases) {
        const SphereVertex& v = upper(15, c.column);
        EXPECT_NEAR(v.x, c.x, kTol) << c.column;
        EXPECT_NEAR(v.y, 0.0f, kTol) << c.column;
        EXPECT_NEAR(v.z, c.z, kTol) << c.column;
    }
}

TEST(Sphere, LatitudeEdgesAreFiveAndFiveEighthsDegreesApart) {
    for (int edge = 0; edge <= 32; ++edge) {
        // 32 bands have 33 edges; the last one exists only as the upper edge of band 31. Edge 16
        // gives 16 * 5.625 - 90 = 0 degrees, the equator.
        const SphereVertex& v = edge < 32 ? lower(edge, 0) : upper(31, 0);
        const double latitude = (edge * 5.625 - 90) * 3.14159265358979 / 180;
        EXPECT_NEAR(v.y, 8000 * std::sin(latitude), kTol) << edge;
    }
}

}  // namespace
