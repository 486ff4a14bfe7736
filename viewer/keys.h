// The keyboard commands on the viewer's state, free of the platform: what each key changes and which redraw
// follows, in the order Form1 performs them. Form1 implements the effects with the help card, GL and the exit.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/lighting.h"
#include "viewer/redraws.h"
#include "viewer/view_state.h"

namespace viewer {

// Virtual-key codes of the commands.
constexpr int16_t kKeyEsc = 27;
constexpr int16_t kKeyPageUp = 33;
constexpr int16_t kKeyPageDown = 34;
constexpr int16_t kKeyEnd = 35;
constexpr int16_t kKeyHome = 36;
constexpr int16_t kKeyLeft = 37;
constexpr int16_t kKeyUp = 38;
constexpr int16_t kKeyRight = 39;
constexpr int16_t kKeyDown = 40;
constexpr int16_t kKeyF1 = 112;
constexpr int16_t kKeyF2 = 113;
constexpr int16_t kKeyF3 = 114;
constexpr int16_t kKeyF4 = 115;
constexpr int16_t kKeyF5 = 116;
constexpr int16_t kKeyF6 = 117;
constexpr int16_t kKeyF7 = 118;
constexpr int16_t kKeyF8 = 119;
constexpr int16_t kKeyF9 = 120;
constexpr int16_t kKeyF10 = 121;

// The scale's limits, as the singles nearest them; the keys' products are compared with these.
constexpr float kLargestScale = 9.99999f;
constexpr float kSmallestScale = 0.00321f;

// The help card's size; its place is worked out from the window's client size when a key shows it.
constexpr float kHelpCardWidth = 650;
constexpr float kHelpCardHeight = 290;

class KeyEffects : public Redraws {
public:
    // The viewer window's inner size in pixels, read when a command needs it.
    virtual double ClientWidth() = 0;
    virtual double ClientHeight() = 0;
    // The help card panel, in the window's pixels.
    virtual void SetHelpCardLeft(float left) = 0;
    virtual void SetHelpCardTop(float top) = 0;
    virtual void SetHelpCardWidth(float width) = 0;
    virtual void SetHelpCardHeight(float height) = 0;
    virtual void SetHelpCardVisible(bool visible) = 0;
    virtual bool HelpCardVisible() = 0;
    // Undoes the wheel hook, shows the cursor and ends the program; Form1's never returns.
    virtual void CleanExit() = 0;
    // A lighting preset's calls, then the two steps of the view set-up that follow it.
    virtual void RunGl(const std::vector<GlCall>& calls) = 0;
    virtual void otoc() = 0;
    virtual void Pohled() = 0;

protected:
    ~KeyEffects() = default;
};

// One key-down: restarts the tour's count, then runs the command bound to the code, if any.
void key_command(ViewState& vs, int16_t key_code, KeyEffects& fx);

}  // namespace viewer
