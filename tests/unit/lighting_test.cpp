// The lighting presets as the exact OpenGL calls they make, in order, with every vector's four components.
#include "viewer/lighting.h"

#include <gtest/gtest.h>

#include "viewer/keys.h"

namespace {

using namespace viewer::gl;
using viewer::GlCall;
using K = viewer::GlCallKind;

GlCall on(uint32_t cap) { return {K::Enable, cap}; }
GlCall off(uint32_t cap) { return {K::Disable, cap}; }
// The light is fixed to kLight0: the presets switch kLight1 on or off but give it no colours.
GlCall light(uint32_t pname, float r, float g, float b, float a) { return {K::Light, kLight0, pname, {r, g, b, a}}; }

// The opening shared by F4 to F8. The three switches come before any colour, and since lists are
// compared in order, moving one breaks these cases.
std::vector<GlCall> lights_on_then(std::vector<GlCall> rest) {
    std::vector<GlCall> all = {on(kLighting), on(kLight0), on(kLight1)};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// Writes one line per call, with the kind as its enum number, so that a failed comparison shows
// which call is missing, extra or out of place.
std::string describe(const std::vector<GlCall>& calls) {
    std::string s;
    for (const GlCall& c : calls) {
        s += std::to_string(static_cast<int>(c.kind)) + " " + std::to_string(c.a) + " " + std::to_string(c.b) + " (";
        for (float f : c.v) s += std::to_string(f) + " ";
        s += ")\n";
    }
    return s;
}

}  // namespace

TEST(LightingPreset, EachKeyMakesExactlyItsCallsInOrder) {
    struct Case {
        int16_t key;
        std::vector<GlCall> want;
    };
    // F3 sets black colours although it has just switched the lights off. OpenGL keeps a light's
    // colours while it is disabled, so they stay black until another preset replaces them, as F4
    // to F8 do. Calls with a single value, such as the shininess 128 or the line width 0.5, hold
    // it in the first of the four components and 0 in the others, which are compared as well.
    const Case cases[] = {
        {viewer::kKeyF3,
         {off(kLighting), off(kLight0), off(kLight1), light(kAmbient, 0, 0, 0, 1), light(kDiffuse, 0, 0, 0, 1),
          light(kSpecular, 0, 0, 0, 1)}},
        {viewer::kKeyF4,
         lights_on_then({light(kAmbient, 0, 11, 0, 0), light(kDiffuse, 0, 100, 0, 0), light(kSpecular, 0, 0, 0, 0)})},
        {viewer::kKeyF5,
         lights_on_then({light(kAmbient, 11, 0, 0, 0), light(kDiffuse, 100, 0, 0, 0), light(kSpecular, 0, 0, 0, 0)})},
        // The alpha 5 of the ambient colour stays in the diffuse and specular colours.
        {viewer::kKeyF6,
         lights_on_then({light(kAmbient, 0, 0, 25, 5), light(kDiffuse, 0, 0, 100, 5), light(kSpecular, 0, 0, 0, 5)})},
        // Red and green as they stand, blue 0: a yellow light.
        {viewer::kKeyF7, lights_on_then({light(kAmbient, 55, 255, 0, 1), light(kDiffuse, 1000, 1000, 0, 1),
                                         light(kSpecular, 1000, 1000, 0, 1)})},
        {viewer::kKeyF8,
         lights_on_then({
             light(kAmbient, 0, 0, 0, 1),
             light(kDiffuse, 0, 0, 0, 1),
             light(kSpecular, 0.8f, 0, 0, 1),
             {K::Material, kFront, kAmbient, {2, 3, 0, 1}},
             on(kColorMaterial),
             {K::ColorMaterial, kFrontAndBack, kAmbientAndDiffuse},
             {K::Material, kFront, kShininess, {128, 0, 0, 0}},
             on(kTexture2D),
             {K::PolygonMode, kFront, kFill},
             {K::ShadeModel, kFlat},
             on(kNormalize),
             on(kLineSmooth),
             on(kBlend),
             {K::BlendFunc, kSrcAlpha, kOneMinusSrcAlpha},
             {K::Hint, kLineSmoothHint, kDontCare},
             {K::LineWidth, 0, 0, {0.5f, 0, 0, 0}},
         })},
    };
    for (const Case& c : cases) {
        // Function key codes start at 112 for F1, so taking off 111 gives the key's number: 114 is
        // F3 and 119 is F8.
        SCOPED_TRACE(testing::Message() << "F" << c.key - 111);
        const std::vector<GlCall> got = viewer::lighting_preset(c.key);
        EXPECT_EQ(got, c.want) << "got\n" << describe(got) << "want\n" << describe(c.want);
    }
}

TEST(LightingPreset, OtherKeysHaveNoPreset) {
    // Some of these keys have commands of their own, such as 113 for F2 and 36 for Home, so an
    // empty list means that there is no preset, not that the key is unbound.
    for (int16_t key : {112, 113, 120, 121, 27, 36, 122, 0})
        EXPECT_TRUE(viewer::lighting_preset(static_cast<int16_t>(key)).empty()) << key;
}
