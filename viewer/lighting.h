// The lighting presets of F3 to F8 as tables of OpenGL calls, free of the platform. A few lines of GL code
// (lighting_gl.cpp) run the calls in order on the render surface's context.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace viewer {

// The OpenGL 1.1 values the presets hand over (checked against the GL headers where the calls run).
namespace gl {
constexpr uint32_t kFront = 0x0404;
constexpr uint32_t kFrontAndBack = 0x0408;
constexpr uint32_t kLineSmooth = 0x0B20;
constexpr uint32_t kLighting = 0x0B50;
constexpr uint32_t kColorMaterial = 0x0B57;
constexpr uint32_t kNormalize = 0x0BA1;
constexpr uint32_t kBlend = 0x0BE2;
constexpr uint32_t kTexture2D = 0x0DE1;
constexpr uint32_t kLineSmoothHint = 0x0C52;
constexpr uint32_t kDontCare = 0x1100;
constexpr uint32_t kAmbient = 0x1200;
constexpr uint32_t kDiffuse = 0x1201;
constexpr uint32_t kSpecular = 0x1202;
constexpr uint32_t kShininess = 0x1601;
constexpr uint32_t kAmbientAndDiffuse = 0x1602;
constexpr uint32_t kFlat = 0x1D00;
constexpr uint32_t kFill = 0x1B02;
constexpr uint32_t kSrcAlpha = 0x0302;
constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
constexpr uint32_t kLight0 = 0x4000;
constexpr uint32_t kLight1 = 0x4001;
}  // namespace gl

enum class GlCallKind : uint8_t {
    Enable,         // glEnable(a)
    Disable,        // glDisable(a)
    Light,          // glLightfv(a, b, v)
    Material,       // glMaterialfv(a, b, v); v[0] alone for the shininess
    ColorMaterial,  // glColorMaterial(a, b)
    PolygonMode,    // glPolygonMode(a, b)
    ShadeModel,     // glShadeModel(a)
    BlendFunc,      // glBlendFunc(a, b)
    Hint,           // glHint(a, b)
    LineWidth,      // glLineWidth(v[0])
};

struct GlCall {
    GlCallKind kind;
    uint32_t a = 0;
    uint32_t b = 0;
    std::array<float, 4> v{};
    bool operator==(const GlCall& o) const { return kind == o.kind && a == o.a && b == o.b && v == o.v; }
};

// The calls of the preset bound to an F3..F8 key code, in order; empty for any other code. The parameter
// array starts at 0 for every call, so a preset pressed again gives the same calls.
std::vector<GlCall> lighting_preset(int16_t key_code);

}  // namespace viewer
