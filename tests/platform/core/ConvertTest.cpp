/*
 * Pins down the conversions between numbers and text that Convert offers, mostly as tables of an
 * input and its exact expected result. Numbers become integers either by wrapping or by clamping,
 * text becomes a number either leniently, with NaN for what cannot be read, or strictly, with an
 * empty optional. The remaining tests cover rounding, number to text and splitting.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Convert.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Convert;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ConvertTest, NumberToInt32TruncatesWrapsAndZeroesNonFinite) {
    struct Case {
        double in;
        std::int32_t out;
    };
    // The fraction is cut first, then the value is taken modulo 4294967296 into the signed range:
    // 4294967297.5 becomes 4294967297 and leaves 1, while -2147483649 gains 4294967296 and gives
    // 2147483647.
    const std::vector<Case> cases = {
        {0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {kNaN, 0},
        {kInf, 0},
        {-kInf, 0},
        {2147483647.0, 2147483647},
        {2147483648.0, -2147483648},
        {4294967296.0, 0},
        {4294967297.5, 1},
        {-2147483649.0, 2147483647},
        {1e20, 1661992960},
        {-0.5, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Convert::toInt32(c.in), c.out) << c.in;
}

TEST(ConvertTest, PositionTruncatesAndStaysWithinTheLimit) {
    // Being constexpr lets the limit stand in the braces below as a double, where a run-time
    // integer would be a narrowing conversion.
    constexpr std::int32_t limit = Convert::MAX_POSITION;
    struct Case {
        double in;
        std::int32_t out;
    };
    // Unlike toInt32, an outlying value stops at the nearer limit: 2147483648 gives the limit here
    // and -2147483648 there. Infinities are clamped the same way, and only NaN falls back to 0.
    const std::vector<Case> cases = {
        {0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {1333.5, 1333},
        {limit, limit},
        {-limit, -limit},
        {limit + 0.5, limit},
        {2147483648.0, limit},
        {1e300, limit},
        {-1e300, -limit},
        {kInf, limit},
        {-kInf, -limit},
        {kNaN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Convert::toPosition(c.in), c.out) << c.in;
}

TEST(ConvertTest, RoundingSendsHalvesUp) {
    EXPECT_EQ(Convert::roundHalfUp(2.5), 3.0);
    // Halves go towards positive infinity, not away from zero: -2.5 gives -2, where std::round
    // would give -3.
    EXPECT_EQ(Convert::roundHalfUp(-2.5), -2.0);
    EXPECT_EQ(Convert::roundHalfUp(-2.6), -3.0);
    EXPECT_EQ(Convert::roundHalfUp(0.49999), 0.0);
    EXPECT_TRUE(std::isnan(Convert::roundHalfUp(kNaN)));
}

TEST(ConvertTest, TextToNumber) {
    struct Case {
        const char* in;
        double out;  // NaN means "expect NaN"
    };
    // The whole text has to be a number, apart from blanks around it, so "12abc" and "1 2" fail.
    // Hexadecimal integers may carry a sign, but a hexadecimal exponent is refused. Infinity comes
    // only from overflow, as with "1e400", and not from the word.
    const std::vector<Case> cases = {
        {"", 0},       {"   ", 0},    {"12", 12},         {" 12 ", 12},    {"-3.5", -3.5},
        {"+4", 4},     {".5", 0.5},   {"5.", 5},          {"1e3", 1000},   {"1E-2", 0.01},
        {"0x10", 16},  {"0XfF", 255}, {"-0x10", -16},     {"12abc", kNaN}, {"abc", kNaN},
        {"inf", kNaN}, {"nan", kNaN}, {"Infinity", kNaN}, {"0x1p3", kNaN}, {"0x", kNaN},
        {"1e", kNaN},  {"-", kNaN},   {".", kNaN},        {"1 2", kNaN},   {"1e400", kInf},
    };
    for (const auto& c : cases) {
        const double value = Convert::toNumber(c.in);
        // NaN compares unequal even to itself, so an expected NaN needs its own check.
        if (std::isnan(c.out)) {
            EXPECT_TRUE(std::isnan(value)) << '"' << c.in << "\" gave " << value;
        } else {
            EXPECT_DOUBLE_EQ(value, c.out) << '"' << c.in << '"';
        }
    }
    EXPECT_EQ(Convert::toInt("-2.5"), -2);
    // Unreadable text becomes NaN in toNumber and then 0 as an integer, so a caller of toInt
    // cannot tell it from a real "0".
    EXPECT_EQ(Convert::toInt("junk"), 0);
    EXPECT_EQ(Convert::toInt(" 0x10 "), 16);
}

// A data file's number is one toNumber reads, finite, not empty or blank (which toNumber
// reads as 0) and free of control characters it would pass over; a whole one has no
// fraction and fits 32 bits, where toInt would cut or wrap it.
TEST(ConvertTest, ADataFilesNumberIsFiniteAndAWholeOneFits32Bits) {
    struct Case {
        const char* in;
        std::optional<double> number;
        std::optional<std::int32_t> whole;
    };
    // The two results part where a number is finite but not a 32-bit integer: "4294967297" is kept
    // as a number and refused as a whole one, where wrapping would have made it 1. Overflow to
    // infinity, as in "1e309", is refused by both. Tabs and line ends around a number are
    // accepted, a vertical tab or form feed is not.
    const std::vector<Case> cases = {
        {"", std::nullopt, std::nullopt},
        {" ", std::nullopt, std::nullopt},
        {"\t\r\n", std::nullopt, std::nullopt},
        {"0", 0, 0},
        {" -0 ", 0, 0},
        {" 5\r\n", 5, 5},
        {"\t-7", -7, -7},
        {"0x10", 16, 16},
        {"1e3", 1000, 1000},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", -2147483648.0, -2147483647 - 1},
        {"1.5", 1.5, std::nullopt},
        {"2147483648", 2147483648.0, std::nullopt},
        {"99999999999", 99999999999.0, std::nullopt},
        {"4294967297", 4294967297.0, std::nullopt},
        {"1e309", std::nullopt, std::nullopt},
        {"-1e309", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"5\v", std::nullopt, std::nullopt},
        {"\f5", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // PrintToString quotes the text and escapes its control characters, so a failing blank
        // input can be recognised in the trace.
        SCOPED_TRACE(::testing::PrintToString(std::string(c.in)));
        EXPECT_EQ(Convert::toFiniteNumber(c.in), c.number);
        EXPECT_EQ(Convert::toWholeNumber(c.in), c.whole);
    }
}

TEST(ConvertTest, NumberToText) {
    EXPECT_EQ(Convert::toText(3.0), "3");
    // The sign of a negative zero is dropped.
    EXPECT_EQ(Convert::toText(-0.0), "0");
    EXPECT_EQ(Convert::toText(0.1), "0.1");
    // Large and small magnitudes switch to an exponent, written with a plus sign when positive and
    // without padding zeros.
    EXPECT_EQ(Convert::toText(1e21), "1e+21");
    EXPECT_EQ(Convert::toText(1.5e-7), "1.5e-7");
    EXPECT_EQ(Convert::toText(kNaN), "NaN");
    EXPECT_EQ(Convert::toText(-kInf), "-Infinity");
    EXPECT_EQ(Convert::toText(std::optional<std::string>{}), "null");
    // The cast picks the overload for C strings; a null pointer gives the word instead of being
    // read.
    EXPECT_EQ(Convert::toText(static_cast<const char*>(nullptr)), "null");
}

TEST(ConvertTest, SplitKeepsEmptyItems) {
    using V = std::vector<std::string>;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Convert::split("a,,b", ","), (V{"a", "", "b"}));
    // Empty text still gives one item, so the result has one item more than there are separators.
    EXPECT_EQ(Convert::split("", ","), (V{""}));
    EXPECT_EQ(Convert::split(",", ","), (V{"", ""}));
    // Only the full separator cuts, so the single slash at the end stays in the last item.
    EXPECT_EQ(Convert::split("a//b/", "//"), (V{"a", "b/"}));
    // An empty separator cuts between all characters.
    EXPECT_EQ(Convert::split("ab", ""), (V{"a", "b"}));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
