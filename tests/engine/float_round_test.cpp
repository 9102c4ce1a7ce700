/*
 * Checks class, format conversion, neighbour steps and unit in the last place of floating-point
 * patterns against hand-written tables. The tables give bit patterns as hex text, which is parsed
 * into a UInt128 for the call; pattern results are turned back into hex and compared as text, so a
 * mismatch shows the encoding itself. The tests share only the two small helpers and no state, so
 * they can run in any order. The x87 rows matter most, since that format stores its integer bit
 * explicitly.
 */
#include "tavolix/format/float_round.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tavolix;

// The parse result is dereferenced unchecked, so a literal must be a valid pattern of the given
// format.
UInt128 bits_of(const FloatFormat& format, const char* hex) { return *ParsePatternHex(format, hex); }
// Expected strings are compared character by character, so they need the leading zeros and capital
// letters that PatternHex writes.
std::string hex(const FloatFormat& format, UInt128 bits) { return PatternHex(format, bits); }

// For x87 the class depends on the integer bit (bit 63) as well as the exponent field: 3FFF with
// that bit clear is unnormal, 0000 with it set is pseudo-denormal.
TEST(FloatPattern, ClassesIncludingTheX87Encodings) {
    struct Case {
        const FloatFormat* format;
        const char* bits;
        FloatClass expected;
    } cases[] = {
        {&kBinary16, "0000", FloatClass::zero},
        {&kBinary16, "8001", FloatClass::subnormal},
        {&kBinary16, "3C00", FloatClass::normal},
        {&kBinary16, "FC00", FloatClass::infinity},
        {&kBinary16, "7E00", FloatClass::quiet_nan},
        {&kBinary16, "7C01", FloatClass::signalling_nan},
        {&kBfloat16, "7FC0", FloatClass::quiet_nan},
        {&kBinary128, "00000000000000000000000000000001", FloatClass::subnormal},
        {&kX87, "3FFF8000000000000000", FloatClass::normal},
        {&kX87, "00000000000000000001", FloatClass::subnormal},
        {&kX87, "7FFF8000000000000000", FloatClass::infinity},
        {&kX87, "7FFFC000000000000000", FloatClass::quiet_nan},
        {&kX87, "7FFF8000000000000001", FloatClass::signalling_nan},
        {&kX87, "3FFF0000000000000000", FloatClass::unnormal},
        {&kX87, "00008000000000000000", FloatClass::pseudo_denormal},
        {&kX87, "7FFF0000000000000000", FloatClass::pseudo_infinity},
        {&kX87, "7FFF4000000000000000", FloatClass::pseudo_nan},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassOf(*c.format, bits_of(*c.format, c.bits)), c.expected) << c.format->name << " " << c.bits;
    }
}

// Rounding direction decides the narrowed result: the largest double overflows to infinity to
// nearest but stops at 7F7FFFFF when rounded down. In the last row the pseudo-denormal does hold a
// value, 2^-16382, which is too small for binary64 and rounds to zero.
TEST(ConvertFormat, ExactWideningRoundedNarrowingAndNaNPayloads) {
    struct Case {
        const FloatFormat* from;
        const char* bits;
        const FloatFormat* to;
        Rounding direction;
        const char* expected;
    } cases[] = {
        {&kBinary32, "3DCCCCCD", &kBinary64, Rounding::nearest_even, "3FB99999A0000000"},
        {&kBinary64, "3FB999999999999A", &kBinary32, Rounding::nearest_even, "3DCCCCCD"},
        {&kBinary64, "3FB999999999999A", &kBinary32, Rounding::toward_zero, "3DCCCCCC"},
        {&kBinary64, "3FB999999999999A", &kBinary16, Rounding::nearest_even, "2E66"},
        {&kBinary64, "3FB999999999999A", &kBfloat16, Rounding::nearest_even, "3DCD"},
        {&kBinary64, "7FEFFFFFFFFFFFFF", &kBinary32, Rounding::nearest_even, "7F800000"},
        {&kBinary64, "7FEFFFFFFFFFFFFF", &kBinary32, Rounding::down, "7F7FFFFF"},
        {&kBinary64, "0000000000000001", &kBinary32, Rounding::up, "00000001"},
        {&kBinary64, "8000000000000000", &kBinary128, Rounding::nearest_even, "80000000000000000000000000000000"},
        {&kBinary64, "3FF0000000000000", &kX87, Rounding::nearest_even, "3FFF8000000000000000"},
        {&kBinary32, "00000001", &kX87, Rounding::nearest_even, "3F6A8000000000000000"},
        // A signalling NaN turns quiet and keeps the top payload bits.
        {&kBinary32, "7F800001", &kBinary64, Rounding::nearest_even, "7FF8000020000000"},
        {&kBinary64, "7FF0000020000001", &kBinary32, Rounding::nearest_even, "7FC00001"},
        {&kBinary64, "FFF4000000000000", &kX87, Rounding::nearest_even, "FFFFE000000000000000"},
        // Encodings that name no value become the default NaN.
        {&kX87, "3FFF0000000000000000", &kBinary64, Rounding::nearest_even, "FFF8000000000000"},
        {&kX87, "00008000000000000000", &kBinary64, Rounding::nearest_even, "0000000000000000"},
    };
    for (const Case& c : cases) {
        // The conversion result is dereferenced unchecked too, so a new row must be a conversion
        // that yields a pattern.
        EXPECT_EQ(hex(*c.to, *ConvertFormat(*c.from, bits_of(*c.from, c.bits), *c.to, c.direction)), c.expected)
            << c.from->name << " " << c.bits << " to " << c.to->name;
    }
}

// Each pair is a pattern and the next one up: across both zeros, from the
// subnormals into the normals, into infinity; NaNs stay.
TEST(Neighbours, StepOnePatternAtATimeInTheOrderOfValues) {
    // Patterns are sign and magnitude, so a step up adds one to a positive pattern but takes one
    // from a negative one: BC00 (-1) goes to BBFF.
    const std::pair<const char*, const char*> steps[] = {
        {"FC00", "FBFF"}, {"8400", "83FF"}, {"8001", "8000"}, {"0000", "0001"},
        {"03FF", "0400"}, {"7BFF", "7C00"}, {"3BFF", "3C00"}, {"BC00", "BBFF"},
    };
    for (const auto& [here, next] : steps) {
        EXPECT_EQ(hex(kBinary16, NextUp(kBinary16, bits_of(kBinary16, here))), next) << here;
        // Downward retraces the step, except onto the zero of the other sign.
        if (std::string(here) != "8001") {
            EXPECT_EQ(hex(kBinary16, NextDown(kBinary16, bits_of(kBinary16, next))), here) << next;
        }
    }
    // Both zeros count as one value: a step up from -0 goes straight to the smallest positive
    // subnormal, not to +0.
    EXPECT_EQ(hex(kBinary16, NextUp(kBinary16, bits_of(kBinary16, "8000"))), "0001");
    EXPECT_EQ(hex(kBinary16, NextDown(kBinary16, bits_of(kBinary16, "0000"))), "8001");
    // Nothing lies above positive infinity, so it stays where it is.
    EXPECT_EQ(hex(kBinary16, NextUp(kBinary16, bits_of(kBinary16, "7C00"))), "7C00");
    EXPECT_EQ(hex(kBinary16, NextUp(kBinary16, bits_of(kBinary16, "7E00"))), "7E00");
    // The x87 format carries its integer bit through a binade change.
    EXPECT_EQ(hex(kX87, NextUp(kX87, bits_of(kX87, "3FFFFFFFFFFFFFFFFFFF"))), "40008000000000000000");
    // The step goes from exponent field 0 to 1 as the integer bit becomes set, passing over the
    // pseudo-denormal 00008000000000000000, which has the same value as the result.
    EXPECT_EQ(hex(kX87, NextUp(kX87, bits_of(kX87, "00007FFFFFFFFFFFFFFF"))), "00018000000000000000");
    EXPECT_EQ(hex(kX87, NextDown(kX87, bits_of(kX87, "00018000000000000000"))), "00007FFFFFFFFFFFFFFF");
}

TEST(UnitInLastPlace, PowerOfTwoAtTheValuesOwnPlace) {
    const ExactBinary one = UnitInLastPlace(kBinary64, bits_of(kBinary64, "3FF0000000000000"));
    EXPECT_EQ(one.significand, UInt128{1});
    EXPECT_EQ(one.exponent, -52);
    // Subnormals all share the spacing of the smallest one, 2^-1074, whatever their significand.
    EXPECT_EQ(UnitInLastPlace(kBinary64, bits_of(kBinary64, "0000000000000003")).exponent, -1074);
    // 7BFF is 65504 = 2047 * 2^5: exponent 15 less 10 fraction bits gives 5.
    EXPECT_EQ(UnitInLastPlace(kBinary16, bits_of(kBinary16, "7BFF")).exponent, 5);
    EXPECT_EQ(UnitInLastPlace(kX87, bits_of(kX87, "3FFF8000000000000000")).exponent, -63);
}

}  // namespace
