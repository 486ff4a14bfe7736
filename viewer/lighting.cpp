#include "viewer/lighting.h"

#include "viewer/keys.h"

namespace viewer {

namespace {

enum class Op : uint8_t { Call, SetElement, LightFrom, MaterialFrom };

// One step of a preset: a call whose arguments stand in the table, an element of the parameter array set, or a
// colour vector handed to OpenGL from a start element of the array. A vector that starts at element k takes
// 4 - k components from the array; the rest are this table's own choice, given in `rest`.
struct Step {
    Op op;
    GlCallKind kind = GlCallKind::Enable;
    uint32_t a = 0, b = 0;
    int from = 0;              // SetElement: the element; LightFrom/MaterialFrom: the start element
    float value = 0;           // SetElement: the value; Call: v[0]
    std::array<float, 3> rest{};  // the components beyond the array's end
};

Step enable(uint32_t cap) { return {Op::Call, GlCallKind::Enable, cap}; }
Step disable(uint32_t cap) { return {Op::Call, GlCallKind::Disable, cap}; }
Step set(int element, float value) { return {Op::SetElement, GlCallKind::Enable, 0, 0, element, value}; }
Step light(uint32_t pname, int from, std::array<float, 3> rest = {}) {
    return {Op::LightFrom, GlCallKind::Light, gl::kLight0, pname, from, 0, rest};
}
Step call(GlCallKind kind, uint32_t a, uint32_t b = 0, float value = 0) { return {Op::Call, kind, a, b, 0, value}; }

// Beyond the array: blue 0 and alpha 1, so that F7's red-and-green light is yellow and the other free
// components add no colour of their own.
constexpr std::array<float, 3> kAfterElement2 = {0, 1, 0};  // (e2, e3, 0, 1)
constexpr std::array<float, 3> kAfterElement3 = {0, 0, 1};  // (e3, 0, 0, 1)

std::vector<Step> steps_of(int16_t key) {
    const Step lights_on[] = {enable(gl::kLighting), enable(gl::kLight0), enable(gl::kLight1)};
    auto with_lights_on = [&](std::initializer_list<Step> rest) {
        std::vector<Step> s(std::begin(lights_on), std::end(lights_on));
        s.insert(s.end(), rest);
        return s;
    };
    switch (key) {
    case kKeyF3:
        return {disable(gl::kLighting),
                disable(gl::kLight0),
                disable(gl::kLight1),
                light(gl::kAmbient, 3, kAfterElement3),
                light(gl::kDiffuse, 3, kAfterElement3),
                light(gl::kSpecular, 3, kAfterElement3)};
    case kKeyF4:
        return with_lights_on({set(1, 11), light(gl::kAmbient, 0), set(1, 100), light(gl::kDiffuse, 0), set(1, 0),
                               light(gl::kSpecular, 0)});
    case kKeyF5:
        return with_lights_on({set(0, 11), light(gl::kAmbient, 0), set(0, 100), light(gl::kDiffuse, 0), set(0, 0),
                               light(gl::kSpecular, 0)});
    case kKeyF6:
        return with_lights_on({set(0, 0), set(1, 0), set(2, 25), set(3, 5), light(gl::kAmbient, 0), set(2, 100),
                               light(gl::kDiffuse, 0), set(2, 0), light(gl::kSpecular, 0)});
    case kKeyF7:
        return with_lights_on({set(2, 55), set(3, 255), light(gl::kAmbient, 2, kAfterElement2), set(0, 1000),
                               set(1, 1000), set(2, 1000), set(3, 1000), light(gl::kDiffuse, 2, kAfterElement2),
                               light(gl::kSpecular, 2, kAfterElement2)});
    case kKeyF8:
        return with_lights_on({
            set(2, 0.8f),
            light(gl::kAmbient, 3, kAfterElement3),
            light(gl::kDiffuse, 3, kAfterElement3),
            light(gl::kSpecular, 2, kAfterElement2),
            set(2, 2),
            set(3, 3),
            {Op::MaterialFrom, GlCallKind::Material, gl::kFront, gl::kAmbient, 2, 0, kAfterElement2},
            enable(gl::kColorMaterial),
            call(GlCallKind::ColorMaterial, gl::kFrontAndBack, gl::kAmbientAndDiffuse),
            call(GlCallKind::Material, gl::kFront, gl::kShininess, 128),
            enable(gl::kTexture2D),
            call(GlCallKind::PolygonMode, gl::kFront, gl::kFill),
            call(GlCallKind::ShadeModel, gl::kFlat),
            enable(gl::kNormalize),
            enable(gl::kLineSmooth),
            enable(gl::kBlend),
            call(GlCallKind::BlendFunc, gl::kSrcAlpha, gl::kOneMinusSrcAlpha),
            call(GlCallKind::Hint, gl::kLineSmoothHint, gl::kDontCare),
            call(GlCallKind::LineWidth, 0, 0, 0.5f),
        });
    default:
        return {};
    }
}

}  // namespace

std::vector<GlCall> lighting_preset(int16_t key_code) {
    std::array<float, 4> element = {0, 0, 0, 0};  // the parameter array, fresh for every key
    std::vector<GlCall> calls;
    for (const Step& s : steps_of(key_code)) {
        switch (s.op) {
        case Op::SetElement:
            element[static_cast<size_t>(s.from)] = s.value;
            break;
        case Op::Call:
            calls.push_back({s.kind, s.a, s.b, {s.value, 0, 0, 0}});
            break;
        case Op::LightFrom:
        case Op::MaterialFrom: {
            GlCall c{s.kind, s.a, s.b, {}};
            for (int i = 0; i < 4; ++i) {
                const int e = s.from + i;
                c.v[static_cast<size_t>(i)] = e < 4 ? element[static_cast<size_t>(e)] : s.rest[static_cast<size_t>(e - 4)];
            }
            calls.push_back(c);
            break;
        }
        }
    }
    return calls;
}

}  // namespace viewer
