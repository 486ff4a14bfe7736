// Input as the user makes it, through SendInput, so that it takes the platform's own path to whatever window has
// the focus (or lies under the cursor). Used by the end-to-end tests and, in-process, by the Windows tests.
#pragma once

#include <windows.h>

#include <vector>

namespace e2e {

// Modifier keys held around a key: any of them or'ed together.
enum Modifiers : unsigned { kNoModifiers = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

void key_down(WORD vk);
void key_up(WORD vk);
// Presses and releases vk with the modifiers held around it (pressed first, released last).
void tap(WORD vk, unsigned modifiers = kNoModifiers);
// Holds vk down as the keyboard's auto-repeat does: one key-down, then `repeats` more key-downs (each a
// repeated WM_KEYDOWN, bit 30 set), then one key-up; the modifiers are held around all of it.
void hold(WORD vk, int repeats, unsigned modifiers = kNoModifiers);
// Presses the keys in turn and releases them in reverse.
void key_chord(const std::vector<WORD>& vks);

// One wheel message of the given distance (WHEEL_DELTA, 120, is one notch; positive turns away from the user).
void wheel(int distance);
// `count` wheel messages of one notch each, away from the user when count > 0, toward the user when < 0.
void wheel_notches(int count);

// The cursor to a screen pixel, as an absolute move of the mouse.
void mouse_to(int x, int y);
// A relative move of the mouse by (dx, dy) mickeys. The platform applies its pointer speed and acceleration
// (Wine too: by default a move of more than 6 mickeys goes twice as far); under NoMouseAcceleration one mickey
// is one pixel.
void mouse_by(int dx, int dy);

// While it lives, relative moves go as far as they say: no acceleration thresholds, the middle speed (10).
// The platform's settings are put back afterwards. Set only for this session (not written to the registry).
class NoMouseAcceleration {
public:
    NoMouseAcceleration();
    ~NoMouseAcceleration();
    NoMouseAcceleration(const NoMouseAcceleration&) = delete;
    NoMouseAcceleration& operator=(const NoMouseAcceleration&) = delete;

private:
    int mouse_[3] = {};
    int speed_ = 10;
};
// The left button pressed and released at a screen pixel.
void click_at(int x, int y);

}  // namespace e2e
