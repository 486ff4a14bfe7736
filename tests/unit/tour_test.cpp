#include "viewer/tour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/tour_run.h"

namespace {

using viewer::ViewState;

// A redraw as the tour asked for it, with the view as it stood at that moment.
struct Redraw {
    char kind;  // 'F' full, 'Q' quick
    int32_t fov;
    float rot_x, rot_y;
};

bool operator==(const Redraw& a, const Redraw& b) {
    return a.kind == b.kind && a.fov == b.fov && a.rot_x == b.rot_x && a.rot_y == b.rot_y;
}

std::ostream& operator<<(std::ostream& os, const Redraw& r) {
    return os << r.kind << "(fov " << r.fov << ", x " << r.rot_x << ", y " << r.rot_y << ")";
}

class Recorder : public viewer::Redraws {
public:
    explicit Recorder(const ViewState& vs) : vs_(vs) {}
    void FullRedraw() override { calls.push_back({'F', vs_.FieldOfView, vs_.RotX, vs_.RotY}); }
    void QuickRedraw() override { calls.push_back({'Q', vs_.FieldOfView, vs_.RotX, vs_.RotY}); }
    std::vector<Redraw> calls;

private:
    const ViewState& vs_;
};

// One tick of the tour as the timer runs it, less the focus and the guard.
void tick(ViewState& vs, Recorder& rec) {
    viewer::tour_count(vs);
    viewer::tour_step(vs, rec);
}

ViewState loaded() {
    ViewState vs;
    vs.FieldOfView = 100;
    vs.ViewScale = 0.6f;
    return vs;
}

// A step worked out in double and stored as the nearest single.
float single(double v) { return static_cast<float>(v); }

}  // namespace

// Single ticks at the edges of the tour's windows: what changes and which redraws see it, in order.
TEST(TourTick, WindowsAtTheirEdges) {
    const float r = 12.3f;  // a start angle off the steps' grid
    struct Case {
        const char* name;
        int16_t tick_before;
        int32_t fov;
        int16_t tick_after;
        std::vector<Redraw> redraws;
    };
    const Case cases[] = {
        {"249: nothing yet", 248, 100, 249, {}},
        {"250: one degree wider", 249, 100, 250, {{'F', 101, 0, r}}},
        {"270: held at the widest", 269, 120, 270, {{'F', 120, 0, r}}},
        {"275: wider, then narrower, two full redraws", 274, 110, 275, {{'F', 111, 0, r}, {'F', 110, 0, r}}},
        {"275 at the widest: held, then narrower", 274, 120, 275, {{'F', 120, 0, r}, {'F', 119, 0, r}}},
        {"276: one degree narrower", 275, 61, 276, {{'F', 60, 0, r}}},
        {"276 at the narrowest: held", 275, 60, 276, {{'F', 60, 0, r}}},
        {"300: narrower, then the first turn", 299, 95, 300, {{'F', 94, 0, r}, {'Q', 94, 0, single(r - 0.2)}}},
        {"301: a turn only", 300, 94, 301, {{'Q', 94, 0, single(r - 0.2)}}},
        {"600: two turns about two axes", 599, 94, 600, {{'Q', 94, 0, single(r - 0.2)}, {'Q', 94, -0.2f, single(r - 0.2)}}},
        {"1200: the same turn twice", 1199, 94, 1200, {{'Q', 94, 0, single(r + 0.1)}, {'Q', 94, 0, single(single(r + 0.1) + 0.1)}}},
        {"2000", 1999, 94, 2000, {{'Q', 94, -0.1f, r}}},
        {"2900", 2899, 94, 2900, {{'Q', 94, 0.4f, r}, {'Q', 94, 0.4f, single(r + 0.4)}}},
        {"3500: the last turn, then back to 300", 3499, 94, 300, {{'Q', 94, 0, single(r + 0.4)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewState vs = loaded();
        vs.TourTick = c.tick_before;
        vs.FieldOfView = c.fov;
        vs.RotY = r;
        Recorder rec(vs);
        tick(vs, rec);
        EXPECT_EQ(vs.TourTick, c.tick_after);
        EXPECT_EQ(rec.calls, c.redraws);
        EXPECT_EQ(vs.ViewScale, 0.6f);
        EXPECT_EQ(vs.RotZ, 0);
    }
}

TEST(TourTick, AfterTheResetTheNextTickCounts301AndTurnsOnlyOnce) {
    ViewState vs = loaded();
    vs.TourTick = 3499;
    vs.FieldOfView = 94;
    Recorder rec(vs);
    tick(vs, rec);
    ASSERT_EQ(vs.TourTick, 300);
    rec.calls.clear();
    tick(vs, rec);
    EXPECT_EQ(vs.TourTick, 301);
    EXPECT_EQ(rec.calls, (std::vector<Redraw>{{'Q', 94, 0, single(single(0.4) - 0.2)}}));
}

// Left alone from load: the zoom out and back in, then the turns, pass after pass.
TEST(TourTick, AWholeRunLeftAloneFromLoad) {
    ViewState vs = loaded();
    Recorder rec(vs);
    std::vector<int32_t> fov(301);
    fov[0] = vs.FieldOfView;
    for (int t = 1; t <= 300; ++t) {
        tick(vs, rec);
        ASSERT_EQ(vs.TourTick, t);
        fov[t] = vs.FieldOfView;
        if (t < 250) {
            ASSERT_TRUE(rec.calls.empty()) << "tick " << t;
        }
    }
    EXPECT_EQ(fov[249], 100);
    EXPECT_EQ(fov[250], 101);
    EXPECT_EQ(fov[269], 120);
    for (int t = 270; t <= 274; ++t) EXPECT_EQ(fov[t], 120) << t;
    EXPECT_EQ(fov[275], 119);
    EXPECT_EQ(fov[300], 94);
    EXPECT_EQ(rec.calls.size(), 26u + 26u + 1u) << "a full redraw per zoom step, then tick 300's turn";
    EXPECT_EQ(vs.RotY, -0.2f);
    EXPECT_EQ(vs.RotX, 0);

    // The first pass ends at tick 3500; its window 300 to 600 has one tick more than in the repeats.
    const double kRotY = 300.8, kRotX = 49.9;  // per repeat
    const double kTol = 0.01;                  // steps stored as singles, 3200 of them a pass
    // Runs to the next reset; the number of redraws, all of them quick.
    auto run_pass = [&]() -> size_t {
        size_t quick = 0, full = 0;
        do {
            rec.calls.clear();
            tick(vs, rec);
            for (const Redraw& r : rec.calls) ++(r.kind == 'Q' ? quick : full);
        } while (vs.TourTick != 300);
        EXPECT_EQ(full, 0u);
        return quick;
    };
    size_t quick = run_pass();
    EXPECT_EQ(quick, 3200u + 8u) << "ticks 301 to 3500, two turns at each of the eight joins among them";
    EXPECT_NEAR(vs.RotY, kRotY - 0.2, kTol);
    EXPECT_NEAR(vs.RotX, kRotX, kTol);
    EXPECT_EQ(vs.FieldOfView, 94) << "the zoom plays only once";
    for (int pass = 2; pass <= 4; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        quick = run_pass();
        EXPECT_EQ(quick, 3200u + 8u);
        EXPECT_NEAR(vs.RotY, pass * kRotY - 0.2, kTol);
        EXPECT_NEAR(vs.RotX, pass * kRotX, kTol);
        EXPECT_EQ(vs.FieldOfView, 94);
    }
}

// A key or a mouse move sets the count to 0 (their own step); the tour then starts again from its beginning.
TEST(TourTick, ACountSetBackTo0At2000WaitsTo250AndZoomsAgain) {
    ViewState vs = loaded();
    vs.FieldOfView = 94;
    vs.TourTick = 2000;
    vs.RotX = 5;
    vs.RotY = 7;
    Recorder rec(vs);
    vs.TourTick = 0;
    for (int t = 1; t <= 249; ++t) tick(vs, rec);
    EXPECT_EQ(vs.TourTick, 249);
    EXPECT_TRUE(rec.calls.empty());
    tick(vs, rec);
    EXPECT_EQ(rec.calls, (std::vector<Redraw>{{'F', 95, 5, 7}}));
}

TEST(TourTick, AFieldOfView94OrLessComesOutOfTheZoomUnchanged) {
    struct Case {
        int32_t before, after;
    };
    const Case cases[] = {{100, 94}, {120, 94}, {95, 94}, {94, 94}, {93, 93}, {80, 80}, {60, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ViewState vs = loaded();
        vs.FieldOfView = c.before;
        vs.TourTick = 249;
        Recorder rec(vs);
        while (vs.TourTick < 299) tick(vs, rec);
        rec.calls.clear();
        tick(vs, rec);  // 300: the last zoom step and the first turn
        EXPECT_EQ(vs.FieldOfView, c.after);
        ASSERT_EQ(rec.calls.size(), 2u);
        EXPECT_EQ(rec.calls[0].kind, 'F');
        EXPECT_EQ(rec.calls[1].kind, 'Q');
    }
}

TEST(TourTick, FourPassesFromLoadGiveTheSameBitsInBothBuilds) {
    const ViewState vs = tour_run::from_load(tour_run::kTicks);
    EXPECT_EQ(vs.TourTick, 300);
    EXPECT_EQ(vs.RotY, tour_run::kRotY);
    EXPECT_EQ(vs.RotX, tour_run::kRotX);
    EXPECT_EQ(vs.FieldOfView, 94);
}
