/*
 * Computes a textured sphere of radius 8000 about the origin as latitude bands, each a strip of
 * vertex pairs running once round in longitude. Angles and positions are worked out in double
 * precision and rounded to float only when a vertex is stored.
 */
#include "viewer/sphere.h"

#include <cmath>
#include <utility>

namespace viewer {

namespace {

// The drawing's own 15-digit pi, not the full-precision constant: the vertices depend on it in their last bits.
constexpr double kPi = 3.14159265358979;

}  // namespace

std::vector<SphereBand> make_sphere() {
    const int n = 64;
    const int r = 80;
    const double full_turn = kPi * 2;
    const double quarter_turn = kPi / 2;
    const double centre_x = 0, centre_y = 0, centre_z = 0;
    const double factor = 100;

    // Worked out once, 31.90...: 32 bands, not 33.
    const double last_band = static_cast<double>(n) / 2 - full_turn / n;

    std::vector<SphereBand> bands;
    bands.reserve(kSphereBands);
    for (int j = 0; j <= last_band; ++j) {
        // Runs from -90 degrees at j = 0 to +90 at the upper edge of j = 31. A band's upper edge
        // uses the same arithmetic as the next one's lower edge, so the two meet without a crack.
        const double phi0 = (j * full_turn) / n - quarter_turn;
        const double phi1 = ((j + 1) * full_turn) / n - quarter_turn;
        const float t0 = static_cast<float>(static_cast<double>(2 * j) / n);
        const float t1 = static_cast<float>(static_cast<double>(2 * (j + 1)) / n);

        SphereBand band;
        band.vertices.reserve(kBandVertices);
        // The inclusive end adds a closing column with s = 1; reusing column 0 would run the
        // texture backwards across the last quad.
        for (int i = 0; i <= n; ++i) {
            const double lambda = (i * full_turn) / n;
            const float s = static_cast<float>(static_cast<double>(i) / n);
            const auto vertex = [&](double phi, float t) {
                const double ex = std::cos(phi) * std::cos(lambda);
                const double ey = std::sin(phi);
                const double ez = std::cos(phi) * std::sin(lambda);
                const double px = centre_x + r * ex;
                const double py = centre_y + r * ey;
                const double pz = centre_z + r * ez;
                return SphereVertex{s, t, static_cast<float>(factor * px), static_cast<float>(factor * py),
                                    static_cast<float>(factor * pz)};
            };
            // Swapping these two would reverse the winding of the quads.
            band.vertices.push_back(vertex(phi1, t1));
            band.vertices.push_back(vertex(phi0, t0));
        }
        bands.push_back(std::move(band));
    }
    return bands;
}

}  // namespace viewer
