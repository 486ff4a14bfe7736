/*
 * Replays a prepared list of state-setting calls, in list order, on the OpenGL context current on
 * the calling thread. Each record's kind selects the function and its fields are passed on
 * unconverted, which is why the constants are first checked against the system header.
 */
#include "viewer/lighting_gl.h"

#include <windows.h>

#include <GL/gl.h>

namespace viewer {

// A constant that differs from the system header's stops the build here, instead of setting the
// wrong state at run time.
static_assert(gl::kFront == GL_FRONT && gl::kFrontAndBack == GL_FRONT_AND_BACK && gl::kLineSmooth == GL_LINE_SMOOTH &&
              gl::kLighting == GL_LIGHTING && gl::kColorMaterial == GL_COLOR_MATERIAL && gl::kNormalize == GL_NORMALIZE &&
              gl::kBlend == GL_BLEND && gl::kTexture2D == GL_TEXTURE_2D && gl::kLineSmoothHint == GL_LINE_SMOOTH_HINT &&
              gl::kDontCare == GL_DONT_CARE && gl::kAmbient == GL_AMBIENT && gl::kDiffuse == GL_DIFFUSE &&
              gl::kSpecular == GL_SPECULAR && gl::kShininess == GL_SHININESS &&
              gl::kAmbientAndDiffuse == GL_AMBIENT_AND_DIFFUSE && gl::kFlat == GL_FLAT && gl::kFill == GL_FILL &&
              gl::kSrcAlpha == GL_SRC_ALPHA && gl::kOneMinusSrcAlpha == GL_ONE_MINUS_SRC_ALPHA &&
              gl::kLight0 == GL_LIGHT0 && gl::kLight1 == GL_LIGHT1,
              "the tables hand OpenGL its own values");

void run_gl_calls(const std::vector<GlCall>& calls) {
    for (const GlCall& c : calls) {
        switch (c.kind) {
        case GlCallKind::Enable: glEnable(c.a); break;
        case GlCallKind::Disable: glDisable(c.a); break;
        // OpenGL takes a bare pointer and reads as many floats as the parameter name calls for:
        // four for an ambient, diffuse or specular colour.
        case GlCallKind::Light: glLightfv(c.a, c.b, c.v.data()); break;
        case GlCallKind::Material: glMaterialfv(c.a, c.b, c.v.data()); break;
        case GlCallKind::ColorMaterial: glColorMaterial(c.a, c.b); break;
        case GlCallKind::PolygonMode: glPolygonMode(c.a, c.b); break;
        case GlCallKind::ShadeModel: glShadeModel(c.a); break;
        case GlCallKind::BlendFunc: glBlendFunc(c.a, c.b); break;
        case GlCallKind::Hint: glHint(c.a, c.b); break;
        case GlCallKind::LineWidth: glLineWidth(c.v[0]); break;
        }
    }
}

}  // namespace viewer
