// How often the running viewer's tour timer ticks: beside a bare 1 ms window timer on the same screen in the
// same run, then inside a turn window (each tick a QuickRedraw) and inside the zoom windows (each tick a
// FullRedraw, two at tick 275). Prints figures; asserts nothing.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_util.h"
#include "viewer/form1.h"

namespace {

int g_bare = 0;

LRESULT CALLBACK bare_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) {
        ++g_bare;
        return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// Dispatches messages for ms milliseconds; each_turn runs after every message.
template <class F>
void pump(double ms, F each_turn) {
    const double end = bench::now_ms() + ms;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            each_turn();
        }
        const double now = bench::now_ms();
        if (now >= end) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now) + 1, QS_ALLINPUT);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const double kRoundMs = 2000;

    viewer::Form1& f = viewer::TheForm1();
    f.Show();
    f.Timer2.SetEnabled(false);
    f.Timer1.SetEnabled(false);

    WNDCLASSW wc = {};
    wc.lpfnWndProc = bare_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BareTimer";
    RegisterClassW(&wc);
    HWND bare = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);

    // Counts the tour's ticks from its TourTick, which the bench moves back to stay in one window.
    auto tour_round = [&](int16_t from, int16_t to) {
        f.vs.TourTick = from;
        int ticks = 0;
        int16_t last = from;
        f.Timer1.SetEnabled(true);
        const double start = bench::now_ms();
        pump(kRoundMs, [&] {
            if (f.vs.TourTick == last) return;
            ticks += f.vs.TourTick - last;
            if (f.vs.TourTick >= to) f.vs.TourTick = from;
            last = f.vs.TourTick;
        });
        const double seconds = (bench::now_ms() - start) / 1000.0;
        f.Timer1.SetEnabled(false);
        return ticks / seconds;
    };
    auto bare_round = [&] {
        g_bare = 0;
        SetTimer(bare, 1, 1, nullptr);
        const double start = bench::now_ms();
        pump(kRoundMs, [] {});
        const double seconds = (bench::now_ms() - start) / 1000.0;
        KillTimer(bare, 1);
        return g_bare / seconds;
    };

    std::vector<double> bare_rate, turn_rate, zoom_rate, share;
    for (int r = 0; r < rounds; ++r) {
        const double b = bare_round();
        const double t = tour_round(900, 3400);  // turns only, each tick a QuickRedraw
        const double z = tour_round(249, 299);   // the zoom windows, each tick a FullRedraw
        bare_rate.push_back(b);
        turn_rate.push_back(t);
        zoom_rate.push_back(z);
        share.push_back(100.0 * t / b);
    }
    bench::report("bare 1 ms window timer, ticks per second", bare_rate, "/s");
    bench::report("tour timer in a turn window, ticks per s", turn_rate, "/s");
    bench::report("tour timer in the zoom windows, ticks per s", zoom_rate, "/s");
    bench::report("turn-window ticks, share of the bare rate", share, "%");
    std::fflush(stdout);
    ExitProcess(0);  // the viewer's windows go with the process; no unload events
}
