/*
 * Checks how the saver's argument text is read. SaverModeOf cuts out the mode in upper case,
 * ModeOf turns that into what starts, and PreviewParentOf reads a number from the same text
 * whatever the mode is. A number that does not fit a signed 32-bit handle ends in an overflow
 * failure.
 */
#include <gtest/gtest.h>

#include "saver/command_line.h"
#include "toolkit/failure.h"

using namespace EkranKoruYordam;

// How each argument text reads: its mode, what starts, and the handle behind it.
TEST(CommandLine, ArgumentTextsReadAsTheTableSays) {
    struct Case { const char* args; const char* mode; Mode starts; int32_t parent; };
    // The mode is the first two characters, an empty text counting as /S. The number starts right
    // behind them, so "/P1234" works without a blank, while the colon in "/p:1234" stops the
    // reading at once and leaves 0.
    const Case cases[] = {
        {"", "/S", Mode::Run, 0},
        {"/s", "/S", Mode::Run, 0},
        {"/S", "/S", Mode::Run, 0},
        {"/S 5678", "/S", Mode::Run, 5678},  // the run mode never reads it
        {"/sabc", "/S", Mode::Run, 0},
        {"/c", "/C", Mode::Settings, 0},
        {"/c:1234", "/C", Mode::Settings, 0},
        {"/p 1234", "/P", Mode::Preview, 1234},
        {"/P1234", "/P", Mode::Preview, 1234},
        {"/p 12 34", "/P", Mode::Preview, 1234},
        {"/p:1234", "/P", Mode::Preview, 0},
        {"/p", "/P", Mode::Preview, 0},
        {"/a 1234", "/A", Mode::Password, 1234},
        {"/a", "/A", Mode::Password, 0},
        {"/a:1234", "/A", Mode::Password, 0},
        {"/x", "/X", Mode::None, 0},
        {"s", "S", Mode::None, 0},
        {"/", "/", Mode::None, 0},
        {"c/", "C/", Mode::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(SaverModeOf(c.args), c.mode);
        EXPECT_EQ(ModeOf(SaverModeOf(c.args)), c.starts);
        EXPECT_EQ(PreviewParentOf(c.args), c.parent);
    }
}

TEST(CommandLine, AHandleBeyondThirtyTwoBitsIsAnOverflow) {
    EXPECT_EQ(PreviewParentOf("/p 2147483647"), 2147483647);
    EXPECT_EQ(PreviewParentOf("/p -2147483648"), INT32_MIN);
    // The second and third texts lie just one past the limits that were accepted above.
    for (const char* args : {"/p 12345678901", "/p 2147483648", "/a -2147483649"}) {
        try {
            PreviewParentOf(args);
            ADD_FAILURE() << args;
        } catch (const toolkit::Failure& f) {
            EXPECT_EQ(f.number(), toolkit::kErrOverflow) << args;
        }
    }
}
