// The viewer's matrices worked out independently in double precision, and what a pixel of the view
// should show: the direction on the panorama sphere that the ray through it meets. Used by the GL tests
// (against the context's matrices and read-back pixels) and the end-to-end tests (against the screen).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace viewmath {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSphereRadius = 8000;  // model units, before the view's scale

// Column-major, as OpenGL hands matrices out: m[col * 4 + row].
struct Mat4 {
    std::array<double, 16> m{};
    double& at(int row, int col) { return m[col * 4 + row]; }
    double at(int row, int col) const { return m[col * 4 + row]; }
};

inline Mat4 identity() {
    Mat4 r;
    for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
    return r;
}

inline Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(i, k) * b.at(k, j);
            r.at(i, j) = s;
        }
    return r;
}

// A turn by deg degrees about the unit axis (x, y, z), counter-clockwise looking down the axis.
inline Mat4 rotation(double deg, double x, double y, double z) {
    const double a = deg * kPi / 180, c = std::cos(a), s = std::sin(a), t = 1 - c;
    Mat4 r = identity();
    r.at(0, 0) = t * x * x + c;
    r.at(0, 1) = t * x * y - s * z;
    r.at(0, 2) = t * x * z + s * y;
    r.at(1, 0) = t * x * y + s * z;
    r.at(1, 1) = t * y * y + c;
    r.at(1, 2) = t * y * z - s * x;
    r.at(2, 0) = t * x * z - s * y;
    r.at(2, 1) = t * y * z + s * x;
    r.at(2, 2) = t * z * z + c;
    return r;
}

inline Mat4 scaling(double k) {
    Mat4 r = identity();
    r.at(0, 0) = r.at(1, 1) = r.at(2, 2) = k;
    return r;
}

inline Mat4 perspective(double fovy_deg, double aspect, double near_z, double far_z) {
    const double f = 1 / std::tan(fovy_deg * kPi / 360);
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (far_z + near_z) / (near_z - far_z);
    r.at(2, 3) = 2 * far_z * near_z / (near_z - far_z);
    r.at(3, 2) = -1;
    return r;
}

struct Vec3 {
    double x, y, z;
};
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 normalised(Vec3 a) {
    const double n = std::sqrt(dot(a, a));
    return {a.x / n, a.y / n, a.z / n};
}

// The camera placement: eye at the origin looking down -z with up along +y afterwards.
inline Mat4 look_at(Vec3 eye, Vec3 target, Vec3 up) {
    const Vec3 f = normalised(target - eye);
    const Vec3 s = normalised(cross(f, up));
    const Vec3 u = cross(s, f);
    Mat4 r = identity();
    const Vec3 rows[3] = {s, u, {-f.x, -f.y, -f.z}};
    for (int i = 0; i < 3; ++i) {
        r.at(i, 0) = rows[i].x;
        r.at(i, 1) = rows[i].y;
        r.at(i, 2) = rows[i].z;
        r.at(i, 3) = -dot(rows[i], eye);
    }
    return r;
}

// What the viewer's model-view should hold: Rx(RotX) * Ry(RotY) * Rz(RotZ) * S(ViewScale).
inline Mat4 expected_modelview(double rot_x, double rot_y, double rot_z, double scale) {
    return rotation(rot_x, 1, 0, 0) * rotation(rot_y, 0, 1, 0) * rotation(rot_z, 0, 0, 1) * scaling(scale);
}

// What the viewer's projection should hold: perspective * look-at, eye (0, 0, 18) towards the origin.
inline Mat4 expected_projection(double fov, double width, double height) {
    return perspective(fov, width / height, 1, 100000) * look_at({0, 0, 18}, {0, 0, 0}, {0, 1, 0});
}

inline bool invert(const Mat4& in, Mat4& out) {
    // Gauss-Jordan with partial pivoting on [in | I].
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = in.at(i, j);
            a[i][j + 4] = i == j ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        if (a[p][c] == 0) return false;
        for (int j = 0; j < 8; ++j) std::swap(a[c][j], a[p][j]);
        const double d = a[c][c];
        for (int j = 0; j < 8; ++j) a[c][j] /= d;
        for (int r = 0; r < 4; ++r)
            if (r != c) {
                const double f = a[r][c];
                for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
            }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out.at(i, j) = a[i][j + 4];
    return true;
}

inline Vec3 unproject(const Mat4& inv, double x, double y, double z) {
    double v[4] = {x, y, z, 1}, o[4];
    for (int i = 0; i < 4; ++i) o[i] = inv.at(i, 0) * v[0] + inv.at(i, 1) * v[1] + inv.at(i, 2) * v[2] + inv.at(i, 3);
    return {o[0] / o[3], o[1] / o[3], o[2] / o[3]};
}

// A place on the panorama: longitude 0..360 from +x through +z (texture s = lon / 360), latitude -90
// (south pole, t = 0) to +90 (north pole, t = 1).
struct SpherePoint {
    double lon_deg, lat_deg;
    double s() const { return lon_deg / 360; }
    double t() const { return (lat_deg + 90) / 180; }
};

// What the pixel (px, py) of a width x height view shows, py counted from the top, under the given
// projection and model-view: the ray from the eye through the pixel's centre, met with the sphere in
// model coordinates. The sphere is drawn as flat facets; this is the round sphere, close enough.
inline SpherePoint seen_at(const Mat4& projection, const Mat4& modelview, double px, double py, double width,
                           double height) {
    Mat4 inv;
    invert(projection * modelview, inv);
    const double nx = (px + 0.5) / width * 2 - 1;
    const double ny = 1 - (py + 0.5) / height * 2;
    const Vec3 a = unproject(inv, nx, ny, -1), b = unproject(inv, nx, ny, 1);
    const Vec3 d = b - a;
    // |a + u d| = R, the root ahead of the near point.
    const double qa = dot(d, d), qb = 2 * dot(a, d), qc = dot(a, a) - kSphereRadius * kSphereRadius;
    const double u = (-qb + std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa);
    const Vec3 p = {a.x + u * d.x, a.y + u * d.y, a.z + u * d.z};
    double lon = std::atan2(p.z, p.x) * 180 / kPi;
    if (lon < 0) lon += 360;
    const double lat = std::asin(std::clamp(p.y / std::sqrt(dot(p, p)), -1.0, 1.0)) * 180 / kPi;
    return {lon, lat};
}

// The shorter way round between two longitudes, in degrees.
inline double lon_distance(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360);
    return d > 180 ? 360 - d : d;
}

}  // namespace viewmath
