// The viewer under the user's hands, at full screen in this process: the cost of one key command of each redraw
// kind and of one mouse-look step, and what a burst of mouse moves sent at once becomes (how many steps ran and
// how long the queue took to drain) beside the same number of QuickRedraws. Prints figures; asserts nothing.
#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_util.h"
#include "viewer/cursor.h"
#include "viewer/form1.h"
#include "viewer/keys.h"

namespace {

// Milliseconds per command over n presses of the keys in turn, the GL work finished.
double per_command(viewer::Form1& f, std::vector<int16_t> keys, int n) {
    glFinish();
    const double t = bench::now_ms();
    for (int i = 0; i < n; ++i) f.key_isle(keys[static_cast<size_t>(i) % keys.size()]);
    glFinish();
    return (bench::now_ms() - t) / n;
}

void move_to(INPUT& in, int x, int y) {
    in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = x * 65536 / GetSystemMetrics(SM_CXSCREEN) + 32;
    in.mi.dy = y * 65536 / GetSystemMetrics(SM_CYSCREEN) + 32;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
}

int g_steps = 0;
double g_last_step = 0;

// Dispatches messages until no step has run for quiet_ms and no mouse input waits.
void drain(double quiet_ms) {
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (bench::now_ms() - g_last_step > quiet_ms && HIWORD(GetQueueStatus(QS_MOUSEMOVE)) == 0) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    viewer::Form1& f = viewer::TheForm1();
    f.Show();
    f.Timer1.SetEnabled(false);
    f.Timer2.SetEnabled(false);
    f.Foto_Orta_Mesaj.SetVisible(false);
    f.Foto_Dusuk_Mesaj.SetVisible(false);
    glFinish();
    std::printf("renderer: %s, surface %.0fx%.0f\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                f.Picture1.ScaleWidth(), f.Picture1.ScaleHeight());

    std::vector<double> none, quick, full, preset, step;
    for (int r = 0; r < rounds; ++r) {
        none.push_back(per_command(f, {'A'}, 1000));
        quick.push_back(per_command(f, {viewer::kKeyRight}, 100));
        full.push_back(per_command(f, {viewer::kKeyPageDown, viewer::kKeyPageUp}, 20));
        preset.push_back(per_command(f, {viewer::kKeyF4, viewer::kKeyF3}, 20));
        // Inside the margins, so that no step moves the cursor.
        glFinish();
        const double t = bench::now_ms();
        for (int i = 0; i < 100; ++i) {
            int32_t x = 400 + (i % 2) * 16, y = 300;
            f.opengl_hareket(x, y);
        }
        glFinish();
        step.push_back((bench::now_ms() - t) / 100);
    }
    bench::report("key without a command (no redraw), each", none);
    bench::report("Right arrow (QuickRedraw), each", quick);
    bench::report("Page Down / Page Up (FullRedraw), each", full);
    bench::report("F4 / F3 (preset, otoc, Pohled), each", preset);
    bench::report("mouse-look step (opengl_hareket), each", step);

    // Bursts of mouse moves sent in one call, counted where the controls' handlers receive them.
    for (toolkit::PictureBox* p : {&f.Picture1, &f.Picture2}) {
        auto handler = p->MouseMove;
        p->MouseMove = [handler](int16_t b, int16_t s, float x, float y) {
            ++g_steps;
            g_last_step = bench::now_ms();
            handler(b, s, x, y);
        };
    }
    const int kMoves = 500;
    std::vector<INPUT> burst(kMoves);
    INPUT centre;
    move_to(centre, 512, 384);
    std::vector<double> steps_ran, drain_ms, quick500;
    for (int r = 0; r < rounds; ++r) {
        SendInput(1, &centre, sizeof(INPUT));
        g_last_step = bench::now_ms();
        drain(300);
        for (int i = 0; i < kMoves; ++i) move_to(burst[static_cast<size_t>(i)], r % 2 ? 761 - i : 262 + i, 384);
        g_steps = 0;
        const double t = bench::now_ms();
        g_last_step = t;
        SendInput(kMoves, burst.data(), sizeof(INPUT));
        drain(300);
        steps_ran.push_back(g_steps);
        drain_ms.push_back(g_last_step - t);

        glFinish();
        const double q = bench::now_ms();
        for (int i = 0; i < kMoves; ++i) f.QuickRedraw();
        glFinish();
        quick500.push_back(bench::now_ms() - q);
    }
    bench::report("burst of 500 moves: steps that ran", steps_ran, "steps");
    bench::report("burst of 500 moves: queue drained after", drain_ms);
    bench::report("500 x QuickRedraw", quick500);
    std::fflush(stdout);
    ExitProcess(0);  // the viewer's windows go with the process; no unload events
}
