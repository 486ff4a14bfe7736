// Small helpers of the benchmark programs: a clock, and figures printed one a line.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline double now_ms() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

// Times the stages of a round one after another: each lap is the time since the one before (or the start).
class Laps {
public:
    void lap(std::vector<double>& into) {
        const double now = now_ms();
        into.push_back(now - last_);
        last_ = now;
    }

private:
    double last_ = now_ms();
};

// The folder of this program's own file, where the programs it starts lie.
inline std::wstring own_folder() {
    wchar_t buf[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    std::wstring p(buf, n);
    return p.substr(0, p.find_last_of(L"\\/"));
}

// Median, minimum and maximum of a few runs.
inline void report(const char* what, std::vector<double> v, const char* unit = "ms") {
    if (v.empty()) {
        std::printf("%-44s (no runs)\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    std::printf("%-44s median %9.2f %s   min %9.2f   max %9.2f   (%zu runs)\n", what, v[v.size() / 2], unit, v.front(),
                v.back(), v.size());
    std::fflush(stdout);
}

// Private memory committed in a process now, from a walk of its address space (the process counters
// of this platform do not fall when memory is given back).
inline double committed_private_mib(HANDLE process) {
    double total = 0;
    MEMORY_BASIC_INFORMATION mbi;
    for (char* p = nullptr; VirtualQueryEx(process, p, &mbi, sizeof mbi) == sizeof mbi;
         p = static_cast<char*>(mbi.BaseAddress) + mbi.RegionSize) {
        if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE) total += static_cast<double>(mbi.RegionSize);
        if (static_cast<char*>(mbi.BaseAddress) + mbi.RegionSize < p) break;
    }
    return total / 1048576.0;
}

}  // namespace bench
