// How a test talks to a running probe: a message-only window of the probe's user-interface thread, found by
// its class among the windows of the probe's process. Shared by the probe and the end-to-end harness.
#pragma once

#include <windows.h>

namespace probe {

constexpr wchar_t kWindowClass[] = L"MorvalenProbeWindow";

// Sent: the probe writes its state line to the state file (the notes file's name + ".state") and answers 1.
constexpr UINT kStateRequest = WM_APP + 0x51;
// Posted with a number in wParam: handled after every message posted before it; the probe keeps the number.
constexpr UINT kSync = WM_APP + 0x52;
// Sent: answers the number of the last kSync handled.
constexpr UINT kSynced = WM_APP + 0x53;

// The probe's own timer, started only for the toolkit scenarios: its ticks count how often the thread's
// message loop has handed out timer messages (behind a message box, for instance).
constexpr UINT kTimerMs = 20;

}  // namespace probe
