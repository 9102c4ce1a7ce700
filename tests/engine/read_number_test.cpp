#include "tavolix/exact/read_number.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/random_cases.hpp"
#include "tavolix/format/float_pattern.hpp"

namespace {

using namespace tavolix;

std::string hex(const FloatFormat& format, UInt128 bits) { return PatternHex(format, bits); }

std::string read(const FloatFormat& format, const std::string& text, Rounding direction = Rounding::nearest_even) {
    const auto number = ParseDecimalNumber(text);
    if (!number) return "rejected";
    return hex(format, DecimalToFormat(format, *number, direction));
}

TEST(ParseDecimalNumber, Grammar) {
    for (const char* good : {"1", "-1", "+1", "1.5", "1,5", ".5", "5.", "1e5", "1E-5", "1e+5", "0", "-0.0", "007",
                             "1e99999999999999999999", "12345678901234567890123456789"}) {
        EXPECT_TRUE(ParseDecimalNumber(good).has_value()) << good;
    }
    for (const char* bad : {"", "-", "+", ".", "1e", "1e+", "e5", "1.2.3", "1,2.3", "--1", "+-1", " 1", "1 ", "0x10",
                            "inf", "nan", "1e5e5", "1f"}) {
        EXPECT_FALSE(ParseDecimalNumber(bad).has_value()) << bad;
    }
}

TEST(ParseDecimalNumber, KeepsSignificantDigitsAndTheExponentOfTheLast) {
    const auto n = ParseDecimalNumber("-000123.4500e3");
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->negative);
    EXPECT_EQ(n->digits, "1234500");
    EXPECT_EQ(n->exponent, -1);
    EXPECT_FALSE(n->tail_nonzero);
}

TEST(DecimalToFormat, WorkedValuesInEveryFormat) {
    struct Case {
        const FloatFormat* format;
        const char* text;
        const char* bits;
    } cases[] = {
        {&kBinary16, "1", "3C00"},
        {&kBinary16, "65504", "7BFF"},
        {&kBinary16, "65520", "7C00"},  // halfway to the next binade: rounds to infinity
        {&kBinary16, "5.960464477539063e-8", "0001"},
        {&kBinary16, "-0", "8000"},
        {&kBfloat16, "1", "3F80"},
        {&kBfloat16, "0.1", "3DCD"},
        {&kBinary32, "0.1", "3DCCCCCD"},
        {&kBinary32, "1e39", "7F800000"},
        {&kBinary64, "0.1", "3FB999999999999A"},
        {&kBinary64, "1e308", "7FE1CCF385EBC8A0"},
        {&kBinary64, "4.9406564584124654e-324", "0000000000000001"},
        {&kBinary64, "2.4703282292062327e-324", "0000000000000000"},  // just below half the smallest: zero
        {&kBinary64, "2.4703282292062328e-324", "0000000000000001"},
        {&kX87, "1", "3FFF8000000000000000"},
        {&kX87, "0.1", "3FFBCCCCCCCCCCCCCCCD"},
        {&kBinary128, "1", "3FFF0000000000000000000000000000"},
        {&kBinary128, "0.1", "3FFB999999999999999999999999999A"},
        {&kBinary128, "1e5000", "7FFF0000000000000000000000000000"},
        {&kBinary128, "-1e-5000", "80000000000000000000000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(*c.format, c.text), c.bits) << c.format->name << " " << c.text;
}

TEST(DecimalToFormat, DirectionsAtATieAndBeyondTheRange) {
    struct Case {
        const char* text;
        const char* nearest_even;
        const char* nearest_away;
        const char* toward_zero;
        const char* up;
        const char* down;
    } cases[] = {
        // 2049 lies halfway between the binary16 neighbours 2048 and 2050.
        {"2049", "6800", "6801", "6800", "6801", "6800"},   {"-2049", "E800", "E801", "E800", "E800", "E801"},
        {"2051", "6802", "6802", "6801", "6802", "6801"},   {"1e6", "7C00", "7C00", "7BFF", "7C00", "7BFF"},
        {"-1e6", "FC00", "FC00", "FBFF", "FBFF", "FC00"},   {"1e-10", "0000", "0000", "0000", "0001", "0000"},
        {"-1e-10", "8000", "8000", "8000", "8000", "8001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(kBinary16, c.text, Rounding::nearest_even), c.nearest_even) << c.text;
        EXPECT_EQ(read(kBinary16, c.text, Rounding::nearest_away), c.nearest_away) << c.text;
        EXPECT_EQ(read(kBinary16, c.text, Rounding::toward_zero), c.toward_zero) << c.text;
        EXPECT_EQ(read(kBinary16, c.text, Rounding::up), c.up) << c.text;
        EXPECT_EQ(read(kBinary16, c.text, Rounding::down), c.down) << c.text;
    }
}

// A digit far beyond the first twelve thousand still decides a tie, and a
// megabyte of digits gets its answer.
TEST(DecimalToFormat, DigitsBeyondThoseKeptStillDecide) {
    const std::string tie = "2049." + std::string(20000, '0');
    EXPECT_EQ(read(kBinary16, tie), "6800");
    EXPECT_EQ(read(kBinary16, tie + "1"), "6801");
    EXPECT_EQ(read(kBinary16, "2048." + std::string(20000, '9')), "6800");  // just below the tie
    const std::string megabyte = "0." + std::string(1 << 20, '3');
    EXPECT_EQ(read(kBinary64, megabyte), "3FD5555555555555");
    EXPECT_EQ(read(kBinary128, megabyte), "3FFD5555555555555555555555555555");
}

TEST(ReadDecimal, AgreesWithTheExactPathOnRandomTexts) {
    auto rng = tavolix::testing::seeded_engine();
    const std::uint64_t n = tavolix::testing::random_case_count() / 10;
    for (std::uint64_t i = 0; i < n; ++i) {
        std::string text = rng() % 3 == 0 ? "-" : rng() % 5 == 0 ? "+" : "";
        const int digits = 1 + static_cast<int>(rng() % 25);
        for (int k = 0; k < digits; ++k) text += static_cast<char>('0' + rng() % 10);
        if (rng() % 2 != 0)
            text.insert(text.size() - rng() % static_cast<unsigned>(digits), rng() % 4 == 0 ? "," : ".");
        if (rng() % 2 != 0) text += (rng() % 2 != 0 ? "e" : "E") + std::to_string(static_cast<int>(rng() % 700) - 350);
        for (const FloatFormat* format : {&kBinary32, &kBinary64}) {
            const auto fast = ReadDecimal(*format, text, Rounding::nearest_even);
            ASSERT_TRUE(fast) << text;
            ASSERT_EQ(hex(*format, *fast), read(*format, text)) << format->name << " " << text;
        }
    }
    // The words the standard library also reads, in every spelling it takes.
    for (const char* bad : {"inf", "nan", "-inf", "+inf", "INF", "Infinity", "-nan", "+nan", "nan(1)", "NaN", "0x1p3",
                            "1e", "--1", "+-1", "1.2.3", "1,2.3", " 1", ""}) {
        EXPECT_FALSE(ReadDecimal(kBinary64, bad, Rounding::nearest_even)) << bad;
        EXPECT_FALSE(ReadDecimal(kBinary32, bad, Rounding::nearest_even)) << bad;
    }
}

TEST(HexFloat, GrammarAndValues) {
    struct Case {
        const FloatFormat* format;
        const char* text;
        const char* bits;
    } cases[] = {
        {&kBinary64, "0x1.8p+3", "4028000000000000"},
        {&kBinary64, "-0X.Cp-1", "BFD8000000000000"},
        {&kBinary64, "0x1p-1074", "0000000000000001"},
        {&kBinary64, "0x1p-1075", "0000000000000000"},  // a tie with zero: to even
        {&kBinary64, "0x1.00000000000008p0", "3FF0000000000000"},
        {&kBinary64, "0x1.000000000000080000000000000000001p0", "3FF0000000000001"},
        {&kBinary32, "0x1.fffffep127", "7F7FFFFF"},
        {&kBinary32, "0x1.ffffffp127", "7F800000"},
        {&kBinary16, "0x1.8", "3E00"},
        {&kBinary128, "0x1.0000000000000000000000000001p0", "3FFF0000000000000000000000000001"},
    };
    for (const Case& c : cases) {
        const auto number = ParseHexFloat(c.text);
        ASSERT_TRUE(number) << c.text;
        EXPECT_EQ(hex(*c.format, HexFloatToFormat(*c.format, *number, Rounding::nearest_even)), c.bits) << c.text;
    }
    for (const char* bad : {"0x", "0x.", "0xp3", "1p3", "0x1p", "0x1.2.3", "0x1g", "0x1p3.5", "x1p3"}) {
        EXPECT_FALSE(ParseHexFloat(bad).has_value()) << bad;
    }
}

}  // namespace
