/*
 * Pins the two calculations behind a progress bar's display: filled_length turns a position in a
 * range into a whole length out of an extent, and crystal_bar_text builds the caption for a style
 * number. The percentage cases are that length with an extent of 100, so rounding down in the
 * first carries into the text of the second. The tests share no state and can run in any order.
 */
#include "controls/crystal_bar_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

struct Range {
    int low, high;
};

// Every position of a range must give the largest whole number r with
// r * (high - low) <= (p - low) * 100, the exact floor of the percentage.
TEST(CrystalBarPercent, IsTheExactFloorAtEveryPositionOfARange) {
    const Range ranges[] = {{0, 100}, {0, 30}, {0, 7}, {-50, 50}, {10, 1010}, {0, 3}, {-1000, 333}};
    for (const Range& range : ranges) {
        // Widened before subtracting, because a difference taken in int could overflow before it
        // reached the 64-bit variable.
        const std::int64_t span = static_cast<std::int64_t>(range.high) - range.low;
        for (int p = range.low; p <= range.high; ++p) {
            const std::int64_t scaled = (static_cast<std::int64_t>(p) - range.low) * 100;
            const int r = controls::filled_length(p, range.low, range.high, 100);
            // The two bounds leave room for one r only: 29 in 0..30 gives 2900, and 96 * 30 = 2880
            // fits while 97 * 30 = 2910 does not.
            EXPECT_LE(r * span, scaled) << p << " in " << range.low << ".." << range.high;
            EXPECT_GT((r + 1) * span, scaled) << p << " in " << range.low << ".." << range.high;
        }
    }
}

TEST(CrystalBarPercent, PositionsFloatingPointGotWrong) {
    // (double)p / 100 * 100 truncates to one less at these positions.
    for (int p : {29, 53, 56, 57, 58, 59}) EXPECT_EQ(controls::filled_length(p, 0, 100, 100), p);
    EXPECT_EQ(controls::filled_length(29, 0, 30, 100), 96);
}

struct LengthCase {
    int position, low, high, extent, expected;
};

TEST(CrystalBarLength, ClampsAndNeverDividesByZeroOrOverflows) {
    // An empty range (10..10) is full above its limit and bare at it; a reversed range or an
    // extent of zero or less gives 0. One short of INT_MAX must stay below the full extent, hence
    // 999999.
    const LengthCase cases[] = {
        {150, 0, 100, 500, 500},  {-5, 0, 100, 500, 0},   {100, 50, 150, 20, 10},
        {15, 10, 10, 20, 20},     {10, 10, 10, 20, 0},    {5, 10, 0, 20, 0},
        {50, 0, 100, 0, 0},       {50, 0, 100, -3, 0},
        {0, INT_MIN, INT_MAX, 100, 50},  // 2^31 of a span of 2^32 - 1
        {INT_MAX - 1, INT_MIN, INT_MAX, 1000000, 999999},
        {INT_MAX, INT_MIN, INT_MAX, 100, 100},
    };
    for (const LengthCase& c : cases)
        EXPECT_EQ(controls::filled_length(c.position, c.low, c.high, c.extent), c.expected)
            << c.position << " in " << c.low << ".." << c.high << " of " << c.extent;
}

TEST(CrystalBarText, Styles) {
    const Text content = "当前进度:";
    EXPECT_EQ(controls::crystal_bar_text(5, content, 57, 0, 100), "当前进度:57%");
    EXPECT_EQ(controls::crystal_bar_text(1, content, 57, 0, 100), content);
    EXPECT_EQ(controls::crystal_bar_text(2, content, 57, 0, 100), "57");
    // A range other than 0..100 tells the percentage from the raw position: 29 of 30 shows 96, not
    // 29.
    EXPECT_EQ(controls::crystal_bar_text(3, content, 29, 0, 30), "96%");
    EXPECT_EQ(controls::crystal_bar_text(3, content, 58, 0, 100), "58%");
    EXPECT_EQ(controls::crystal_bar_text(4, content, 7, 0, 100), "当前进度:7");
    // Numbers outside 1..5, tried here on both sides, give an empty text even though content is
    // supplied.
    EXPECT_EQ(controls::crystal_bar_text(0, content, 57, 0, 100), "");
    EXPECT_EQ(controls::crystal_bar_text(9, content, 57, 0, 100), "");
}

}  // namespace
