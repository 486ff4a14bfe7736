// The automatic tour: what one tick of the tour timer does to the view, free of the platform so that it
// is tested natively. The tick's focus and active-window guard are the window's part (Form1).
#pragma once

#include <cstdint>

#include "viewer/redraws.h"
#include "viewer/view_state.h"

namespace viewer {

constexpr int16_t kTourRestart = 300;   // where the count goes back to once it reaches the end
constexpr int16_t kTourEnd = 3500;

// The count of one tick: the first thing the tick changes.
void tour_count(ViewState& vs);

// The rest of the tick, after the guard: every window that holds this tick's TourTick, in the table's
// order, each with its own redraw; then the count back to 300 at the end of a pass.
void tour_step(ViewState& vs, Redraws& redraws);

}  // namespace viewer
