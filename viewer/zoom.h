// The wheel's zoom step on the viewer's state, free of the platform so that it is tested natively.
#pragma once

#include <cstdint>

#include "viewer/redraws.h"
#include "viewer/view_state.h"

namespace viewer {

constexpr int32_t kWheelStep = 4;
constexpr int32_t kNarrowestView = 60;
constexpr int32_t kWidestView = 120;

// One step per wheel message, whatever its distance: toward the user (negative) widens the view.
// A full redraw follows in every case, also when a limit kept the value.
void wheel_zoom(ViewState& vs, int32_t wparam, Redraws& redraws);

}  // namespace viewer
