#include "viewer/zoom.h"

namespace viewer {

void wheel_zoom(ViewState& vs, int32_t wparam, Redraws& redraws) {
    // The sign of the whole wParam is the sign of the distance in its high word; the key bits below it
    // cannot change it.
    if (wparam < 0) {
        vs.FieldOfView = vs.FieldOfView + kWheelStep;
        if (vs.FieldOfView > kWidestView) vs.FieldOfView = kWidestView;
    } else {
        vs.FieldOfView = vs.FieldOfView - kWheelStep;
        if (vs.FieldOfView < kNarrowestView) vs.FieldOfView = kNarrowestView;
    }
    redraws.FullRedraw();
}

}  // namespace viewer
