// Integer and float parsing and the engine's number text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/numbers.h"

using namespace velmoor;

// The sign comes before the base mark, so "-$10" is minus hex 10, or -16. Leading spaces are
// skipped but a tab is a misfit, which makes "\t7" 0. "%102" reads the binary digits 10 and stops
// at the 2, giving 2.
TEST(Numbers, ParseIntFollowsSignHexBinaryAndStopsAtTheFirstMisfit) {
    struct { const char* text; int64_t expected; } cases[] = {
        {"42", 42}, {"-17", -17}, {"+5", 5}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-", 0},
        {"$ff", 255}, {"$FFg", 255}, {"-$10", -16}, {"%101", 5}, {"%102", 2}, {"$", 0},
        {"3.9", 3}, {"  7", 7}, {"\t7", 0},
        {"9223372036854775807", INT64_MAX},
        // Far beyond 64 bits: wraps like a fixed-width accumulator instead of failing.
        {"18446744073709551616", 0}, {"18446744073709551617", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_int(c.text), c.expected) << c.text;
    // No value is pinned here, only that a number far too long for 64 bits raises no exception.
    EXPECT_NO_THROW(parse_int(std::string(100000, '9')));
}

// An exponent is accepted, but the words for infinity and NaN give 0, and so does 1e999, which is
// beyond the range of a double.
TEST(Numbers, ParseFloatAcceptsPlainDecimalsOnly) {
    struct { const char* text; double expected; } cases[] = {
        {"2.5", 2.5}, {"-0.25", -0.25}, {"10", 10}, {".5", 0.5}, {"1e3", 1000}, {"abc", 0},
        {"", 0}, {"+Infinity", 0}, {"-infinity", 0}, {"NaN", 0}, {"nan", 0}, {"1e999", 0},
        {"3.5xyz", 3.5}, {"0x10", 0}, {"1,5", 1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(parse_float(c.text), c.expected) << c.text;
    // The long text must give the value of its first 127 digits, about 7.8e126, which is still
    // finite.
    EXPECT_EQ(parse_float(std::string(100000, '7')), 0.0 + parse_float(std::string(127, '7')));
}

// At ten decimals -0.00000000001 rounds to zero, and the minus sign must go with it.
TEST(Numbers, FormatNumberTrimsZerosAndThePoint) {
    struct { double value; const char* expected; } cases[] = {
        {2.5, "2.5"}, {3.0, "3"}, {0.0, "0"}, {-1.5, "-1.5"}, {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333"}, {123456789.0, "123456789"}, {-0.00000000001, "0"},
        {std::numeric_limits<double>::infinity(), "+Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_number(c.value), c.expected) << c.value;
    // A 32-bit float shows its exact binary value up to 10 decimals.
    EXPECT_EQ(format_number(0.1f), "0.1000000015");
}

TEST(Numbers, TrimRemovesSpacesButNotTabs) {
    EXPECT_EQ(trim_spaces("  VSYNC  "), "VSYNC");
    EXPECT_EQ(trim_spaces("\tVSYNC\t"), "\tVSYNC\t");
    EXPECT_EQ(trim_spaces("   "), "");
}

// Converting a NaN or an out-of-range double straight to an integer is undefined in C++, so these
// inputs need fixed results: 0 for NaN and the nearest int64_t limit for 1e300 and -1e300.
TEST(Numbers, RoundEvenTiesToEvenAndStaysInRange) {
    struct { double value; int64_t expected; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {800.6, 801}, {7.49, 7},
        {std::nan(""), 0}, {1e300, INT64_MAX}, {-1e300, INT64_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(round_even(c.value), c.expected) << c.value;
}

// Positions are held within 2^30 either way, half the int range. 2147483648.0 is the first whole
// number above the int maximum, and it must give 2^30 and not wrap to a negative pixel.
TEST(Numbers, ScreenPixelsTieToEvenAndStayInRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct { double position; int expected; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.4999, 0},
        {1e18, 1 << 30}, {-1e18, -(1 << 30)}, {inf, 1 << 30}, {-inf, -(1 << 30)}, {nan, 0},
        {2147483648.0, 1 << 30}, {-2147483649.0, -(1 << 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(screen_px(c.position), c.expected);
    }
}
