// Times the stages of the texture load as the product does them (decode, write the temporary bitmap,
// read it back, upload), the whole viewer start in this process, and one QuickRedraw and FullRedraw at
// full screen. Prints figures; asserts nothing.
#include <windows.h>
#include <psapi.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "assets/resource_ids.h"
#include "bench_util.h"
#include "toolkit/files.h"
#include "toolkit/form.h"
#include "viewer/form1.h"
#include "viewer/gl_setup.h"
#include "viewer/temp_bitmap.h"

#ifndef GL_BGR_EXT
#define GL_BGR_EXT 0x80E0
#endif

namespace {

const char kFolder[] = "C:\\tarvesk-bench";
const char kFile[] = "C:\\tarvesk-bench\\zendikor.com";

// A hidden form with a render surface and a holder of the large photograph, as the viewer has them.
class StageForm : public toolkit::Form {
public:
    StageForm() : Form("bench"), surface(*this), photo(surface) {
        surface.border = toolkit::BorderStyle::None;
        photo.design_visible = false;
        photo.design_width = photo.design_height = 2048;
        photo.picture_resource = IDR_PANORAMA_2048;
    }
    toolkit::PictureBox surface;
    toolkit::PictureBox photo;
};

PROCESS_MEMORY_COUNTERS memory() {
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc;
}

double mib(SIZE_T bytes) { return bytes / 1048576.0; }

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    std::vector<double> decode, write, read, upload, cleanup, total;
    for (int r = 0; r < rounds; ++r) {
        auto* form = new StageForm();  // kept: its surface holds this round's context
        form->Load();
        GLinicializace::SetupPixelFormat(form->surface.hDC());
        HGLRC rc = wglCreateContext(form->surface.hDC());
        wglMakeCurrent(form->surface.hDC(), rc);
        if (r == 0) std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        CreateDirectoryA(kFolder, nullptr);

        double t = bench::now_ms();
        const double start = t;
        form->photo.Picture();
        double u = bench::now_ms();
        decode.push_back(u - t);
        t = u;
        form->photo.SavePicture(kFile);
        u = bench::now_ms();
        write.push_back(u - t);
        t = u;
        viewer::TempBitmap bitmap;
        {
            toolkit::BinaryFile file(kFile);
            bitmap = viewer::read_temp_bitmap(file);
            file.Close();
        }
        u = bench::now_ms();
        read.push_back(u - t);
        t = u;
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, 3, bitmap.biWidth, bitmap.biHeight, 0, GL_BGR_EXT, GL_UNSIGNED_BYTE,
                     bitmap.pixels.data());
        glFinish();
        u = bench::now_ms();
        upload.push_back(u - t);
        t = u;
        toolkit::Kill(kFile);
        toolkit::RmDir(kFolder);
        bitmap = viewer::TempBitmap();
        u = bench::now_ms();
        cleanup.push_back(u - t);
        total.push_back(u - start);
        glDeleteTextures(1, &name);
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(rc);
    }
    if (rounds > 0) {
    bench::report("texture load: decode 2048 JPEG (Picture)", decode);
    bench::report("texture load: write temp bitmap (SavePicture)", write);
    bench::report("texture load: read back (read_temp_bitmap)", read);
    bench::report("texture load: upload (glTexImage2D+glFinish)", upload);
    bench::report("texture load: delete file and folder", cleanup);
    bench::report("texture load: all stages", total);
    }

    // The viewer itself, full screen in this process.
    // Measured alone, with the stage rounds above left out (an argument of 0), these show what the
    // viewer's own start costs and keeps.
    const PROCESS_MEMORY_COUNTERS before = memory();
    const double committed_before = bench::committed_private_mib(GetCurrentProcess());
    double t = bench::now_ms();
    viewer::Form1& f = viewer::TheForm1();
    f.Show();
    glFinish();
    const double shown = bench::now_ms() - t;
    f.Timer1.SetEnabled(false);
    f.Timer2.SetEnabled(false);
    std::printf("%-44s %9.2f ms (surface %.0fx%.0f)\n", "viewer Show (load, set-up, first frames)", shown,
                f.Picture1.ScaleWidth(), f.Picture1.ScaleHeight());
    const PROCESS_MEMORY_COUNTERS after = memory();
    std::printf("%-44s %9.2f MiB\n", "viewer: working set added, peak", mib(after.PeakWorkingSetSize) - mib(before.PeakWorkingSetSize));
    std::printf("%-44s %9.2f MiB\n", "viewer: private bytes added, peak", mib(after.PeakPagefileUsage) - mib(before.PeakPagefileUsage));
    std::printf("%-44s %9.2f MiB\n", "viewer: private memory committed, kept",
                bench::committed_private_mib(GetCurrentProcess()) - committed_before);

    std::vector<double> quick, full;
    for (int r = 0; r < 5; ++r) {
        const int n = 100;
        glFinish();
        t = bench::now_ms();
        for (int i = 0; i < n; ++i) {
            f.vs.RotY += 0.2f;
            f.QuickRedraw();
        }
        glFinish();
        quick.push_back((bench::now_ms() - t) / n);
        const int m = 20;
        t = bench::now_ms();
        for (int i = 0; i < m; ++i) {
            f.vs.FieldOfView = 100 + (i % 2);
            f.FullRedraw();
        }
        glFinish();
        full.push_back((bench::now_ms() - t) / m);
    }
    bench::report("QuickRedraw at full screen, each", quick);
    bench::report("FullRedraw at full screen, each", full);
    std::fflush(stdout);
    ExitProcess(0);  // the viewer's windows go with the process; no unload events
}
