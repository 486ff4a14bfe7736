// A tour left alone from load, run in both builds: the native tests and the tests under Wine expect the
// same bits, so the two compilers' arithmetic agrees on the tour's angles.
#pragma once

#include "viewer/tour.h"

namespace tour_run {

constexpr int kTicks = 13100;          // load to the end of the fourth pass
constexpr float kRotY = 1203.00525f;   // 0x4496602b
constexpr float kRotX = 199.601242f;   // 0x434799eb

inline viewer::ViewState from_load(int ticks) {
    struct Nothing : viewer::Redraws {
        void FullRedraw() override {}
        void QuickRedraw() override {}
    } redraws;
    viewer::ViewState vs;
    vs.FieldOfView = 100;
    vs.ViewScale = 0.6f;
    for (int i = 0; i < ticks; ++i) {
        viewer::tour_count(vs);
        viewer::tour_step(vs, redraws);
    }
    return vs;
}

}  // namespace tour_run
