#include "viewer/tour.h"

#include "toolkit/convert.h"
#include "viewer/zoom.h"

namespace viewer {

namespace {

enum class Change { Widen, Narrow, RotX, RotY };

// Both bounds belong to a window, so where one ends and the next begins both run in the same tick.
struct TourWindow {
    int16_t from, to;
    Change change;
    double step;
};

const TourWindow kTour[] = {
    {250, 275, Change::Widen, 0.6},    {275, 300, Change::Narrow, -0.6}, {300, 600, Change::RotY, -0.2},
    {600, 900, Change::RotX, -0.2},    {900, 1200, Change::RotY, 0.1},   {1200, 1500, Change::RotY, 0.1},
    {1500, 1800, Change::RotX, -0.2},  {1800, 2100, Change::RotX, -0.1}, {2100, 2400, Change::RotY, 0.2},
    {2400, 2900, Change::RotX, 0.4},   {2900, 3500, Change::RotY, 0.4},
};

// Worked out in double precision, stored as the nearest single.
float turned(float angle, double step) { return static_cast<float>(static_cast<double>(angle) + step); }

}  // namespace

void tour_count(ViewState& vs) { vs.TourTick = static_cast<int16_t>(vs.TourTick + 1); }

void tour_step(ViewState& vs, Redraws& redraws) {
    for (const TourWindow& w : kTour) {
        if (vs.TourTick < w.from || vs.TourTick > w.to) continue;
        switch (w.change) {
        case Change::Widen:
            // The nearest whole number to the sum: one degree, since no halves arise.
            vs.FieldOfView = toolkit::to_int32(static_cast<double>(vs.FieldOfView) + w.step);
            if (vs.FieldOfView > kWidestView) vs.FieldOfView = kWidestView;
            redraws.FullRedraw();
            break;
        case Change::Narrow:
            vs.FieldOfView = toolkit::to_int32(static_cast<double>(vs.FieldOfView) + w.step);
            if (vs.FieldOfView < kNarrowestView) vs.FieldOfView = kNarrowestView;
            redraws.FullRedraw();
            break;
        case Change::RotX:
            vs.RotX = turned(vs.RotX, w.step);
            redraws.QuickRedraw();
            break;
        case Change::RotY:
            vs.RotY = turned(vs.RotY, w.step);
            redraws.QuickRedraw();
            break;
        }
    }
    if (vs.TourTick >= kTourEnd) vs.TourTick = kTourRestart;
}

}  // namespace viewer
