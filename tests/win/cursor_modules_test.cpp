// The cursor modules against the platform's cursor: where it is, who reads it into which point, and the
// display count that hiding and showing move.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/win/toolkit_support.h"
#include "viewer/cursor.h"

namespace {

POINT cursor() {
    POINT p = {-1, -1};
    GetCursorPos(&p);
    return p;
}

// The display count now, left as it was.
int display_count() {
    const int count = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    return count;
}

}  // namespace

TEST(CursorModules, PlaceCursorMovesItAndOnlyReadCursorFillsCursorPoint) {
    Fare::PlaceCursor(100, 200);
    EXPECT_EQ(cursor().x, 100);
    EXPECT_EQ(cursor().y, 200);
    EXPECT_EQ(Fare::CursorPoint.x, 0) << "nothing read yet";
    EXPECT_EQ(Fare::CursorPoint.y, 0);
    Fare::ReadCursor();
    EXPECT_EQ(Fare::CursorPoint.x, 100);
    EXPECT_EQ(Fare::CursorPoint.y, 200);

    // Two separate reads into the module's own point; CursorPoint keeps the last read of Fare.
    Fare::PlaceCursor(300, 400);
    const int32_t x = FareÖğren::CursorX();
    Fare::PlaceCursor(310, 410);
    const int32_t y = FareÖğren::CursorY();
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 410);
    EXPECT_EQ(Fare::CursorPoint.x, 100);
    EXPECT_EQ(Fare::CursorPoint.y, 200);
}

TEST(CursorModules, HideMouseAndShowMouseMoveTheDisplayCountByOneStepEach) {
    const int start = display_count();
    FareGösterGizle::HideMouse();
    EXPECT_EQ(display_count(), start - 1);
    FareGösterGizle::HideMouse();
    EXPECT_EQ(display_count(), start - 2);
    FareGösterGizle::ShowMouse();  // -1, all bits set, counts as showing
    EXPECT_EQ(display_count(), start - 1);
    FareGösterGizle::ShowMouse();
    EXPECT_EQ(display_count(), start);
}
