// Times the stages of the texture load as the product does them (decode, write the temporary bitmap,
// read it back, upload, delete), each beside its floor measured in the same rounds: the same work done
// the fastest way this platform allows (a bare TurboJPEG decode into a buffer of the final size, the file
// made, written, read back into that buffer and removed with one call each, a bare upload). Then the whole viewer start in this
// process, and one QuickRedraw and FullRedraw at full screen. Prints figures; asserts nothing.
#include <windows.h>
#include <psapi.h>

#include <GL/gl.h>
#include <turbojpeg.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "assets/resource_ids.h"
#include "bench_util.h"
#include "toolkit/failure.h"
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
const wchar_t kFolderW[] = L"C:\\tarvesk-bench";
const wchar_t kFileW[] = L"C:\\tarvesk-bench\\zendikor.com";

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

enum Stage { kDecode, kWrite, kRead, kUpload, kDelete, kStages };
const char* const kStageNames[kStages] = {"decode the 2048 JPEG", "write the temporary bitmap", "read it back",
                                          "upload (glTexImage2D+glFinish)", "delete the file and the folder"};

template <typename F>
void quietly(F f) {
    try {
        f();
    } catch (const toolkit::Failure&) {
    }
}

// The product's steps, as LoadGLTextures and the picture object take them.
void product_round(std::vector<double>* t) {
    auto* form = new StageForm();  // kept: a form is never destroyed while the program runs
    form->Load();
    auto reuse = std::make_unique<toolkit::PixelBuffer::ReuseScope>();  // as LoadGLTextures holds one
    double a = bench::now_ms();
    form->photo.Picture();
    double b = bench::now_ms();
    t[kDecode].push_back(b - a);
    a = b;
    quietly([] { toolkit::Kill(kFile); });
    quietly([] { toolkit::RmDir(kFolder); });
    quietly([] { toolkit::MkDir(kFolder); });
    form->photo.SavePicture(kFile);
    b = bench::now_ms();
    t[kWrite].push_back(b - a);
    a = b;
    viewer::TempBitmap bitmap;
    {
        toolkit::BinaryFile file(kFile);
        bitmap = viewer::read_temp_bitmap(file);
        file.Close();
    }
    b = bench::now_ms();
    t[kRead].push_back(b - a);
    a = b;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, bitmap.biWidth, bitmap.biHeight, 0, GL_BGR_EXT, GL_UNSIGNED_BYTE,
                 bitmap.pixels.data());
    glFinish();
    b = bench::now_ms();
    t[kUpload].push_back(b - a);
    a = b;
    toolkit::Kill(kFile);
    toolkit::RmDir(kFolder);
    bitmap = viewer::TempBitmap();
    reuse.reset();  // the memory goes back now
    b = bench::now_ms();
    t[kDelete].push_back(b - a);
    glDeleteTextures(1, &name);
}

// The same work the fastest way: one call for each file step, buffers of their final size, no checks.
void floor_round(const unsigned char* jpeg, unsigned long jpeg_size, std::vector<double>* t) {
    double a = bench::now_ms();
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, sub = 0, cs = 0;
    tjDecompressHeader3(tj, jpeg, jpeg_size, &w, &h, &sub, &cs);
    const DWORD rows = static_cast<DWORD>(w) * 3 * h;  // 2048 wide: no padding
    std::unique_ptr<uint8_t[]> file_image(new uint8_t[54 + rows]);
    tjDecompress2(tj, jpeg, jpeg_size, file_image.get() + 54, w, 0, h, TJPF_BGR, TJFLAG_BOTTOMUP);
    tjDestroy(tj);
    double b = bench::now_ms();
    t[kDecode].push_back(b - a);
    a = b;
    CreateDirectoryW(kFolderW, nullptr);
    HANDLE f = CreateFileW(kFileW, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD done = 0;
    WriteFile(f, file_image.get(), 54 + rows, &done, nullptr);
    CloseHandle(f);
    b = bench::now_ms();
    t[kWrite].push_back(b - a);
    a = b;
    // Back into the same memory, whose pages are in place already: fresh ones cost more than the read.
    f = CreateFileW(kFileW, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ReadFile(f, file_image.get(), 54 + rows, &done, nullptr);
    CloseHandle(f);
    const uint8_t* pixels = file_image.get() + 54;
    b = bench::now_ms();
    t[kRead].push_back(b - a);
    a = b;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, w, h, 0, GL_BGR_EXT, GL_UNSIGNED_BYTE, pixels);
    glFinish();
    b = bench::now_ms();
    t[kUpload].push_back(b - a);
    a = b;
    DeleteFileW(kFileW);
    RemoveDirectoryW(kFolderW);
    file_image.reset();
    b = bench::now_ms();
    t[kDelete].push_back(b - a);
    glDeleteTextures(1, &name);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    std::vector<double> product[kStages], floor[kStages], product_total, floor_total;
    if (rounds > 0) {
        auto* gl_form = new StageForm();  // its surface holds the context of all rounds
        gl_form->Load();
        GLinicializace::SetupPixelFormat(gl_form->surface.hDC());
        wglMakeCurrent(gl_form->surface.hDC(), wglCreateContext(gl_form->surface.hDC()));
        std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_PANORAMA_2048), MAKEINTRESOURCEW(10));
        const auto* jpeg = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, res)));
        const DWORD jpeg_size = SizeofResource(nullptr, res);
        for (int r = 0; r < rounds; ++r) {
            // In turn, so that both meet the same state of caches and of the file system.
            product_round(product);
            floor_round(jpeg, jpeg_size, floor);
        }
        for (int k = 0; k < rounds; ++k) {
            double p = 0, q = 0;
            for (int s = 0; s < kStages; ++s) {
                p += product[s][k];
                q += floor[s][k];
            }
            product_total.push_back(p);
            floor_total.push_back(q);
        }
        std::printf("texture load, medians of %d rounds      product      floor   ratio\n", rounds);
        double sum_floor = 0;
        for (int s = 0; s < kStages; ++s) {
            std::printf("  %-36s %8.2f ms %8.2f ms   %5.2f\n", kStageNames[s], median(product[s]), median(floor[s]),
                        median(product[s]) / median(floor[s]));
            sum_floor += median(floor[s]);
        }
        std::printf("  %-36s %8.2f ms %8.2f ms   %5.2f\n", "all stages (median of round sums)", median(product_total),
                    median(floor_total), median(product_total) / median(floor_total));
        std::printf("  %-36s            %8.2f ms\n", "sum of the stage floors' medians", sum_floor);
        bench::report("texture load: all stages, product", product_total);
        bench::report("texture load: all stages, floor", floor_total);
        wglMakeCurrent(nullptr, nullptr);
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
