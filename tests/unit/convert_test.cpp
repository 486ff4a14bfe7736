/*
 * Checks the conversions the rest of the code leans on: rounding to 32 and 16 bits, a number
 * reader that returns what it has read when it meets a character it can't use, and small text
 * functions. Rounding out of range throws, whereas unreadable text just gives 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/convert.h"
#include "toolkit/failure.h"

using namespace toolkit;

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case { double in; int32_t out; };
    const Case cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {15.0, 15}, {14.999999, 15}, {12.0, 12}, {-7.6, -8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_int32(c.in), c.out) << c.in;
        // The inputs are small enough for both widths, so the two conversions must agree.
        EXPECT_EQ(to_int16(c.in), c.out) << c.in;
    }
}

TEST(Rounding, OutOfRangeIsAnOverflow) {
    EXPECT_EQ(to_int16(32767.4), 32767);
    EXPECT_EQ(to_int16(-32768.5), -32768);  // the half goes to the even -32768
    EXPECT_EQ(to_int32(2147483647.0), 2147483647);
    EXPECT_EQ(to_int32(-2147483648.0), INT32_MIN);
    // 32767.5 is a half whose even neighbour, 32768, no longer fits; -32768.51 rounds to -32769.
    // NaN has no integer value and counts as an overflow too.
    for (double v : {32767.5, 32768.0, -32768.51, 1e10, std::nan("")}) {
        try {
            to_int16(v);
            ADD_FAILURE() << v;
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), kErrOverflow);
        }
    }
    for (double v : {2147483647.5, 2147483648.0, -2147483649.0, 12345678901.0}) {
        EXPECT_THROW(to_int32(v), Failure) << v;
    }
}

TEST(LenientReading, SkipsBlanksEverywhereAndStopsAtTheFirstOtherCharacter) {
    struct Case { const char* text; double value; };
    // Space, tab and newline are skipped, even between a sign and its digits, but a carriage
    // return is not and ends the reading. A second sign ends it as well, so "--1" gives 0.
    const Case cases[] = {
        {"", 0}, {"1234", 1234}, {" 1234", 1234}, {"12 34", 1234}, {"\t1\n2 3", 123},
        {":1234", 0}, {"12:34", 12}, {"-42", -42}, {"+7", 7}, {"- 5", -5}, {"abc", 0},
        {"12abc", 12}, {"\r12", 0}, {"12345678901", 12345678901.0}, {"--1", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(lenient_val(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextServices, UpperLeftRightMidAndFormat) {
    EXPECT_EQ(upper("/s abc"), "/S ABC");
    EXPECT_EQ(left("/c:1234", 2), "/c");
    EXPECT_EQ(left("/", 2), "/");
    EXPECT_EQ(right("morvalen", 3), "len");
    EXPECT_EQ(right("ab", 5), "ab");
    // Positions count from 1, so 3 is the blank behind "/p"; a start past the end gives an empty
    // text.
    EXPECT_EQ(mid("/p 1234", 3), " 1234");
    EXPECT_EQ(mid("/p", 3), "");
    EXPECT_EQ(format_000(0), "000");
    EXPECT_EQ(format_000(7), "007");
    EXPECT_EQ(format_000(42), "042");
    EXPECT_EQ(format_000(1234), "1234");
    // Three digits are a minimum, and the sign is not counted among them.
    EXPECT_EQ(format_000(-5), "-005");
    EXPECT_EQ(format_000(4294967295LL), "4294967295");  // the whole of an unsigned 32-bit value
}
