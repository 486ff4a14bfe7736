/*
 * Turns key, wheel and mouse requests into INPUT records and injects them with SendInput. The key
 * and mouse builders each make one record, callers line the records up in a vector, and send hands
 * that vector over in a single call, so other input cannot slip in between its events. Only the
 * pointer settings guard keeps state: the values it read when constructed, which its destructor
 * writes back.
 */
#include "input.h"

namespace e2e {

namespace {

INPUT key_input(WORD vk, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    // Without KEYEVENTF_SCANCODE the virtual key decides which key it is; the scan code is filled
    // in for receivers that read it from the message.
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    // The keys of the navigation block and the right-hand modifiers come with the extended flag.
    switch (vk) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
    case VK_INSERT: case VK_DELETE: case VK_RCONTROL: case VK_RMENU: case VK_DIVIDE: case VK_NUMLOCK:
        in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        break;
    default:
        break;
    }
    return in;
}

INPUT mouse_input(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    in.mi.dx = dx;
    in.mi.dy = dy;
    in.mi.mouseData = data;
    return in;
}

void send(std::vector<INPUT> ins) {
    if (!ins.empty()) SendInput(static_cast<UINT>(ins.size()), ins.data(), sizeof(INPUT));
}

std::vector<WORD> modifier_keys(unsigned modifiers) {
    std::vector<WORD> keys;
    if (modifiers & kShift) keys.push_back(VK_SHIFT);
    if (modifiers & kCtrl) keys.push_back(VK_CONTROL);
    if (modifiers & kAlt) keys.push_back(VK_MENU);
    return keys;
}

// With kShift | kCtrl the batch is Shift down, Ctrl down, inner, Ctrl up, Shift up.
void around_modifiers(unsigned modifiers, const std::vector<INPUT>& inner) {
    const std::vector<WORD> mods = modifier_keys(modifiers);
    std::vector<INPUT> ins;
    for (WORD m : mods) ins.push_back(key_input(m, false));
    ins.insert(ins.end(), inner.begin(), inner.end());
    for (auto it = mods.rbegin(); it != mods.rend(); ++it) ins.push_back(key_input(*it, true));
    send(ins);
}

// Absolute coordinates run 0..65535 over the primary screen; aim at the middle of the pixel's share.
LONG normalised(int v, int size) { return static_cast<LONG>((static_cast<long long>(v) * 65536 + 32768) / size); }

}  // namespace

void key_down(WORD vk) { send({key_input(vk, false)}); }
void key_up(WORD vk) { send({key_input(vk, true)}); }

void tap(WORD vk, unsigned modifiers) { around_modifiers(modifiers, {key_input(vk, false), key_input(vk, true)}); }

void hold(WORD vk, int repeats, unsigned modifiers) {
    // The extra one is the first press: repeats = 3 gives four key-downs, and a negative count is
    // taken as 0.
    std::vector<INPUT> ins(static_cast<size_t>(repeats < 0 ? 0 : repeats) + 1, key_input(vk, false));
    ins.push_back(key_input(vk, true));
    around_modifiers(modifiers, ins);
}

void key_chord(const std::vector<WORD>& vks) {
    std::vector<INPUT> ins;
    for (WORD vk : vks) ins.push_back(key_input(vk, false));
    for (auto it = vks.rbegin(); it != vks.rend(); ++it) ins.push_back(key_input(*it, true));
    send(ins);
}

// mouseData is unsigned, so a negative distance travels as its two's complement: -120 becomes
// 0xFFFFFF88.
void wheel(int distance) { send({mouse_input(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(distance))}); }

void wheel_notches(int count) {
    std::vector<INPUT> ins;
    for (int i = 0; i < (count < 0 ? -count : count); ++i)
        ins.push_back(mouse_input(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(count < 0 ? -WHEEL_DELTA : WHEEL_DELTA)));
    send(ins);
}

// On a 1920-pixel-wide primary screen x = 100 becomes 3430, which scales back to 100.49 and so
// stays inside pixel 100.
void mouse_to(int x, int y) {
    send({mouse_input(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, normalised(x, GetSystemMetrics(SM_CXSCREEN)),
                      normalised(y, GetSystemMetrics(SM_CYSCREEN)))});
}

void mouse_by(int dx, int dy) { send({mouse_input(MOUSEEVENTF_MOVE, dx, dy)}); }

NoMouseAcceleration::NoMouseAcceleration() {
    // Both reads must come before the writes below, or the destructor would restore the flattened
    // settings.
    SystemParametersInfoW(SPI_GETMOUSE, 0, mouse_, 0);
    SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &speed_, 0);
    int none[3] = {0, 0, 0};
    SystemParametersInfoW(SPI_SETMOUSE, 0, none, SPIF_SENDCHANGE);
    // This setting takes the speed itself in the pointer argument, not an address.
    SystemParametersInfoW(SPI_SETMOUSESPEED, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(10)), SPIF_SENDCHANGE);
}

// Nested guards must end in reverse order, since each restores what it found.
NoMouseAcceleration::~NoMouseAcceleration() {
    SystemParametersInfoW(SPI_SETMOUSE, 0, mouse_, SPIF_SENDCHANGE);
    SystemParametersInfoW(SPI_SETMOUSESPEED, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(speed_)), SPIF_SENDCHANGE);
}

void click_at(int x, int y) {
    // The button events carry no position, so the cursor has to be moved first.
    mouse_to(x, y);
    send({mouse_input(MOUSEEVENTF_LEFTDOWN), mouse_input(MOUSEEVENTF_LEFTUP)});
}

}  // namespace e2e
