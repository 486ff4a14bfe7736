#include <gtest/gtest.h>

#include "toolkit/app.h"

TEST(Toolkit, TwipsPerPixelAt96Dpi) {
    EXPECT_DOUBLE_EQ(toolkit::TwipsPerPixelX(), 15.0);
    EXPECT_DOUBLE_EQ(toolkit::TwipsPerPixelY(), 15.0);
}
