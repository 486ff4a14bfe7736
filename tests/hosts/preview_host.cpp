// A preview host in a process of its own, for the end-to-end tests that kill a host: it makes a visible
// top-level window, writes the window's handle in decimal to the file named by its argument, and answers
// messages until it is killed, or ends by itself after a minute so that it never outlives a test run.
#include <windows.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR args, int) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = L"MorvalenTestPreviewHost";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&wc);
    HWND host = CreateWindowExW(0, wc.lpszClassName, L"Preview host", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 60,
                                60, 220, 180, nullptr, nullptr, instance, nullptr);
    if (!host) return 1;
    // Written to a temporary name and renamed, so that a reader never sees half a number.
    char tmp[MAX_PATH];
    std::snprintf(tmp, sizeof tmp, "%s.tmp", args);
    FILE* f = std::fopen(tmp, "wb");
    if (!f) return 2;
    std::fprintf(f, "%lu", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(host)));
    std::fclose(f);
    if (!MoveFileExA(tmp, args, MOVEFILE_REPLACE_EXISTING)) return 3;
    SetTimer(nullptr, 0, 60000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER) break;
        DispatchMessageW(&msg);
    }
    return 0;
}
