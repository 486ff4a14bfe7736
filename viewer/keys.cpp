/*
 * Turns one key code into a change of the view state and the matching calls on KeyEffects, by way
 * of a table of codes and actions. Rotation and scale live in the model-view matrix, so their keys
 * ask for QuickRedraw; the field of view lives in the projection, so its keys need FullRedraw.
 * Scale and field of view are held within limits, the rotations are not.
 */
#include "viewer/keys.h"

#include <iterator>

namespace viewer {

namespace {

// Single-precision fields are worked out in double from the stored single and stored back as the nearest single.
float plus(float stored, double amount) { return static_cast<float>(static_cast<double>(stored) + amount); }
float times(float stored, double factor) { return static_cast<float>(static_cast<double>(stored) * factor); }

// Centres the card, 325 and 145 being half of 650 by 290: a 1920 by 1080 client area gives left
// 635 and top 395. It is made visible last, so it appears already in place.
void show_help_card(KeyEffects& fx) {
    fx.SetHelpCardLeft(static_cast<float>(fx.ClientWidth() / 2.0 - 325));
    fx.SetHelpCardTop(static_cast<float>(fx.ClientHeight() / 2.0 - 145));
    fx.SetHelpCardWidth(kHelpCardWidth);
    fx.SetHelpCardHeight(kHelpCardHeight);
    fx.SetHelpCardVisible(true);
}

void lighting(int16_t key, KeyEffects& fx) {
    // The preset goes first because otoc paints, and that paint is what shows the new lighting.
    fx.RunGl(lighting_preset(key));
    // The model-view and one paint, then the projection; nothing paints after it.
    fx.otoc();
    fx.Pohled();
}

// The actions are lambdas without captures, which convert to plain function pointers; whatever
// they need must arrive through vs and fx.
struct Command {
    int16_t code;
    void (*run)(ViewState& vs, KeyEffects& fx);
};

// Tested row by row in this order; the first equal code runs its action and its redraw.
const Command kCommands[] = {
    {kKeyF1, [](ViewState&, KeyEffects& fx) { show_help_card(fx); }},
    {kKeyEsc,
     [](ViewState&, KeyEffects& fx) {
         // The first Esc brings up the card and a second one leaves the program. After F9 has
         // hidden the card, Esc shows it again instead of leaving.
         if (fx.HelpCardVisible())
             fx.CleanExit();
         else
             show_help_card(fx);
     }},
    {kKeyF2,
     [](ViewState& vs, KeyEffects& fx) {
         // The widest field of view and the smallest scale, the same limits that Page Down and End
         // stop at.
         vs.FieldOfView = 120;
         vs.ViewScale = kSmallestScale;
         fx.FullRedraw();
     }},
    {kKeyF9, [](ViewState&, KeyEffects& fx) { fx.SetHelpCardVisible(false); }},
    {kKeyF10, [](ViewState&, KeyEffects& fx) { fx.CleanExit(); }},
    {kKeyHome,
     [](ViewState& vs, KeyEffects& fx) {
         // Each press multiplies, so steps grow with the scale: 0.6 becomes 0.66, while 9.5 would
         // become 10.45 and is held at kLargestScale.
         vs.ViewScale = times(vs.ViewScale, 1 + 0.1);
         if (vs.ViewScale > kLargestScale) vs.ViewScale = kLargestScale;
         fx.QuickRedraw();
     }},
    {kKeyEnd,
     [](ViewState& vs, KeyEffects& fx) {
         vs.ViewScale = times(vs.ViewScale, 1 - 0.1);
         // Keeps the scale above zero: 0.0035 would shrink to 0.00315 and is raised to 0.00321.
         if (vs.ViewScale < kSmallestScale) vs.ViewScale = kSmallestScale;
         fx.QuickRedraw();
     }},
    {kKeyPageDown,
     [](ViewState& vs, KeyEffects& fx) {
         vs.FieldOfView = vs.FieldOfView + 3;
         // From the loaded 100 the steps run 103, 106 and so on to 118; the next, 121, is cut to
         // 120.
         if (vs.FieldOfView > 120) vs.FieldOfView = 120;
         fx.FullRedraw();
     }},
    {kKeyPageUp,
     [](ViewState& vs, KeyEffects& fx) {
         vs.FieldOfView = vs.FieldOfView - 3;
         // From 61 a step gives 58, which is raised to 60.
         if (vs.FieldOfView < 60) vs.FieldOfView = 60;
         fx.FullRedraw();
     }},
    {kKeyDown,
     [](ViewState& vs, KeyEffects& fx) {
         // One degree per press with no wrap: 359 goes on to 360 and 361, which glRotatef treats
         // as 0 and 1.
         vs.RotX = plus(vs.RotX, 1);
         fx.QuickRedraw();
     }},
    {kKeyUp,
     [](ViewState& vs, KeyEffects& fx) {
         vs.RotX = plus(vs.RotX, -1);
         fx.QuickRedraw();
     }},
    {kKeyRight,
     [](ViewState& vs, KeyEffects& fx) {
         vs.RotY = plus(vs.RotY, 1);
         fx.QuickRedraw();
     }},
    {kKeyLeft,
     [](ViewState& vs, KeyEffects& fx) {
         vs.RotY = plus(vs.RotY, -1);
         fx.QuickRedraw();
     }},
    {kKeyF4, [](ViewState&, KeyEffects& fx) { lighting(kKeyF4, fx); }},
    {kKeyF5, [](ViewState&, KeyEffects& fx) { lighting(kKeyF5, fx); }},
    {kKeyF6, [](ViewState&, KeyEffects& fx) { lighting(kKeyF6, fx); }},
    {kKeyF7, [](ViewState&, KeyEffects& fx) { lighting(kKeyF7, fx); }},
    {kKeyF8, [](ViewState&, KeyEffects& fx) { lighting(kKeyF8, fx); }},
    {kKeyF3, [](ViewState&, KeyEffects& fx) { lighting(kKeyF3, fx); }},
};
// A new key needs its own row and a higher count here; a second row with a code already listed
// would never run.
static_assert(std::size(kCommands) == 19, "one row per bound key");

}  // namespace

// An unbound key still restarts the tour's count but changes nothing else and draws nothing. The
// count is reset before the action because CleanExit may not return.
void key_command(ViewState& vs, int16_t key_code, KeyEffects& fx) {
    vs.TourTick = 0;
    const int16_t code = key_code;
    for (const Command& c : kCommands)
        if (c.code == code) {
            c.run(vs, fx);
            return;
        }
}

}  // namespace viewer
