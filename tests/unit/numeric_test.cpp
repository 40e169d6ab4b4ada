// SPDX-License-Identifier: MIT
// The numeric conventions: rounding and flooring to integers, halving, checked sums and
// the text of a number.
#include "game/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using game::RunTimeError;

// NaN compares false with every bound, so a check that only asks whether a value lies outside the
// limits lets it through; the conversions must still report it as an overflow.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Neighbouring singles are 2^104 apart at this size, so adding a few hundred to it is lost in
// rounding.
constexpr float kMaxSingle = std::numeric_limits<float>::max();

// A tie at the limit can still fit: -32768.5 goes to the even -32768, while 32767.4 rounds down to
// 32767.
TEST(RoundToInt16, NearestWithTiesToEven) {
    struct Case {
        double value;
        int16_t expected;
    } cases[] = {{2.5, 2},           {3.5, 4},    {-2.5, -2}, {2760.5, 2760},
                 {2761.5, 2762},     {2.4999, 2}, {-0.5, 0},  {32767.4, 32767},
                 {-32768.5, -32768}, {96.5, 96},  {97.5, 98}};
    for (const Case& c : cases) {
        EXPECT_EQ(game::roundToInt16(c.value), c.expected) << c.value;
    }
}

// The range is judged after rounding, so 32767.5 overflows because its tie goes to the even 32768.
TEST(RoundToInt16, OverflowBeyondTheRange) {
    for (double value : {32767.5, -32769.0, 1e300, -1e300, kNaN}) {
        try {
            game::roundToInt16(value);
            // Reached only when nothing was thrown; it records the failure and lets the loop try
            // the remaining values.
            ADD_FAILURE() << value << " did not overflow";
        } catch (const RunTimeError& e) {
            EXPECT_STREQ(e.what(), "Overflow");
        }
    }
}

TEST(RoundToInt32, NearestWithTiesToEvenAndRange) {
    EXPECT_EQ(game::roundToInt32(300.5), 300);
    EXPECT_EQ(game::roundToInt32(301.5), 302);
    // The same asymmetry as for 16 bits: this tie goes to the even -2147483648, which fits, while
    // 2147483647.5 goes to 2147483648, which does not.
    EXPECT_EQ(game::roundToInt32(-2147483648.5), -2147483648);
    EXPECT_EQ(game::roundToInt32(2147483647.0), 2147483647);
    EXPECT_THROW(game::roundToInt32(2147483647.5), RunTimeError);
    EXPECT_THROW(game::roundToInt32(-2147483649.0), RunTimeError);
    EXPECT_THROW(game::roundToInt32(kNaN), RunTimeError);
}

TEST(FloorToInt16, GreatestIntegerNotAbove) {
    EXPECT_EQ(game::floorToInt16(1.99), 1);
    EXPECT_EQ(game::floorToInt16(-0.5), -1);
    EXPECT_EQ(game::floorToInt16(50.999999), 50);
    EXPECT_EQ(game::floorToInt16(32767.99), 32767);
    EXPECT_EQ(game::floorToInt16(-32768.0), -32768);
    // Flooring gives -32769 here, although rounding accepts the same value; at the upper end
    // 32767.99 floors into range but would round out of it.
    EXPECT_THROW(game::floorToInt16(-32768.5), RunTimeError);
    EXPECT_THROW(game::floorToInt16(32768.0), RunTimeError);
}

TEST(IntegerHelpers, HalveTruncatesNegateWrapsAddChecks) {
    EXPECT_EQ(game::halveInt32(5), 2);
    EXPECT_EQ(game::halveInt32(-5), -2);
    // An arithmetic right shift would give -151.
    EXPECT_EQ(game::halveInt32(-301), -150);
    EXPECT_EQ(game::negateInt16(-150), 150);
    // 32768 has no 16-bit form, so the negation wraps back to -32768 without an error, whereas
    // addInt16 throws.
    EXPECT_EQ(game::negateInt16(-32768), -32768);
    EXPECT_EQ(game::addInt16(3, 1), 4);
    EXPECT_EQ(game::addInt16(-32768, 32767), -1);
    EXPECT_THROW(game::addInt16(32767, 1), RunTimeError);
}

TEST(CheckedSum, RoundsToNearestSingleAndFaultsBeyondTheRange) {
    EXPECT_EQ(game::checkedSum(4920.0f, -150.0f), 4770.0f);
    // 2^24 + 1 is halfway between two singles: ties go to the even one.
    EXPECT_EQ(game::checkedSum(16777216.0f, 1.0f), 16777216.0f);
    // 16777219 is again halfway, and here the even neighbour is the upper one.
    EXPECT_EQ(game::checkedSum(16777218.0f, 1.0f), 16777220.0f);
    // A sum just past the largest single that still rounds to it is not an overflow.
    EXPECT_EQ(game::checkedSum(kMaxSingle, 255.0f), kMaxSingle);
    EXPECT_THROW(game::checkedSum(kMaxSingle, kMaxSingle), RunTimeError);
    EXPECT_THROW(game::checkedDifference(-kMaxSingle, kMaxSingle), RunTimeError);
    EXPECT_EQ(game::checkedDifference(6625.0f, 255.0f), 6370.0f);
}

TEST(NumberToText, BlankOrMinusBeforeTheDigits) {
    EXPECT_EQ(game::numberToText(1), " 1");
    EXPECT_EQ(game::numberToText(0), " 0");
    EXPECT_EQ(game::numberToText(-12), "-12");
    EXPECT_EQ(game::numberToText(32767), " 32767");
    EXPECT_EQ(game::numberToText(-32768), "-32768");
}

}  // namespace
