/*
 * Draws the textured sphere and keeps the two OpenGL matrices: otoc sets the model-view, Pohled
 * and kamera the projection. Picture1_Paint records the sphere into display list 1 while drawing
 * it, and QuickRedraw replays that list under a new model-view, so a paint must have come first.
 * QuickRedraw leaves the projection alone; a new field of view or surface size needs FullRedraw.
 */
#include <GL/gl.h>
#include <GL/glu.h>

#include "toolkit/convert.h"
#include "toolkit/failure.h"
#include "viewer/form1.h"
#include "viewer/sphere.h"

namespace viewer {

using toolkit::resume_next;

void Form1::Objekt() {
    std::vector<SphereBand> bands;
    // If the sphere cannot be made, bands stays empty and the loop draws nothing.
    resume_next([&] { bands = make_sphere(); });
    for (const SphereBand& band : bands) {
        glBegin(GL_QUAD_STRIP);
        glColor3f(1, 1, 1);
        for (const SphereVertex& v : band.vertices) {
            glTexCoord2f(v.s, v.t);
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
    }
}

void Form1::Picture1_Paint() {
    resume_next([] { glNewList(1, GL_COMPILE_AND_EXECUTE); });
    // The clear is recorded too, so QuickRedraw's glCallList clears both buffers without a glClear
    // of its own.
    resume_next([] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
    resume_next([this] { Objekt(); });
    // Runs even after a failed Objekt; a list left open would make the next glNewList fail.
    resume_next([] { glEndList(); });
    resume_next([this] { SwapBuffers(Picture1.hDC()); });
}

void Form1::otoc() {
    resume_next([] { glMatrixMode(GL_MODELVIEW); });
    resume_next([] { glLoadIdentity(); });
    // OpenGL applies the last call to the vertices first: scale, then Z, Y and X. QuickRedraw must
    // keep the same order.
    resume_next([this] { glRotatef(vs.RotX, 1, 0, 0); });
    resume_next([this] { glRotatef(vs.RotY, 0, 1, 0); });
    resume_next([this] { glRotatef(vs.RotZ, 0, 0, 1); });
    resume_next([this] { glScalef(vs.ViewScale, vs.ViewScale, vs.ViewScale); });
    resume_next([this] { Picture1_Paint(); });
}

void Form1::Pohled() {
    int32_t width = toolkit::to_int32(Picture1.ScaleWidth());
    int32_t height = toolkit::to_int32(Picture1.ScaleHeight());
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    kamera();
}

void Form1::kamera() {
    float width = Picture1.ScaleWidth();
    float height = Picture1.ScaleHeight();
    // A surface with no height has no aspect; the resize that gives it one sets the perspective.
    if (height != 0)
        gluPerspective(static_cast<double>(vs.FieldOfView), static_cast<double>(width) / static_cast<double>(height), 1.0,
                       100000.0);
    // The eye goes into the projection matrix, so otoc and QuickRedraw can reset the model-view
    // without losing it.
    gluLookAt(vs.Eye.x, vs.Eye.y, vs.Eye.z, vs.Target.x, vs.Target.y, vs.Target.z, 0.0, 1.0, 0.0);
}

void Form1::FullRedraw() {
    otoc();
    Pohled();
    // otoc painted before Pohled set the projection; this paint shows the new one.
    Picture1_Paint();
}

void Form1::QuickRedraw() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(vs.RotX, 1, 0, 0);
    glRotatef(vs.RotY, 0, 1, 0);
    glRotatef(vs.RotZ, 0, 0, 1);
    glScalef(vs.ViewScale, vs.ViewScale, vs.ViewScale);
    glCallList(1);
    SwapBuffers(Picture1.hDC());
}

}  // namespace viewer
