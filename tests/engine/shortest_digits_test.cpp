// The fast shortest digits against the exact ones: every code of the narrow
// formats, random patterns of the wide ones, and the patterns where the
// bounds sit on decimal boundaries (powers of two, extremes, exact decimals).
#include "exact/shortest_digits.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/random_cases.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/exact/read_number.hpp"
#include "tavolix/format/float_pattern.hpp"

namespace {

using namespace tavolix;
using tavolix::testing::scaled_case_count;
using tavolix::testing::seeded_engine;

struct Tally {
    std::uint64_t taken = 0;
    std::uint64_t declined = 0;
};

// Where the fast way gives digits, they are the exact way's.
void ExpectFastAgrees(const FloatFormat& format, UInt128 bits, Tally& tally) {
    const auto b = ReadBackBoundsOf(format, bits);
    if (!b) return;
    const auto fast = ShortestDigitsFast(b->m, b->e, b->lower_gap_halved, b->even_code);
    if (!fast) {
        ++tally.declined;
        return;
    }
    ++tally.taken;
    const DecimalDigits exact = ShortestDigitsExact(b->m, b->e, b->lower_gap_halved, b->even_code);
    EXPECT_TRUE(fast->digits == exact.digits && fast->point == exact.point)
        << format.name << ' ' << PatternHex(format, bits) << ": 0." << fast->digits << "e" << fast->point << " vs 0."
        << exact.digits << "e" << exact.point;
}

std::vector<FloatFormat> narrow_formats() {
    std::vector<FloatFormat> formats{kBinary16, kBfloat16};
    for (const FloatFormat* f : MachineLearningFormats()) {
        if (f->width <= 16) formats.push_back(*f);  // TF32 takes its turn with the wide ones
    }
    for (const char* name : {"e5m10,subnormals=no", "e3m2,sign=no", "e8m7,nan=none", "e1m6"}) {
        formats.push_back(*ParseFormat(name).format);
    }
    return formats;
}

TEST(ShortestDigitsFast, AgreesOnEveryCodeOfTheNarrowFormats) {
    Tally tally;
    for (const FloatFormat& format : narrow_formats()) {
        const std::uint64_t codes = std::uint64_t{1} << format.width;
        for (std::uint64_t code = 0; code < codes; ++code) ExpectFastAgrees(format, UInt128{code}, tally);
    }
    // Declining is for the values next to a decimal boundary (in the 8-bit
    // formats, large ones such as 57344 in E5M2, whose bounds are integers at
    // a scale of 10^1), not for whole families of codes.
    EXPECT_LE(tally.declined * 100, tally.taken);
}

// The one-word route, whose error bounds hold for significands below 2^24
// and exponents within binary32's range, on every code of the formats in
// that domain, TF32 too: the exact route's digits, and its text from
// ShortestText. Two formats put bfloat16's codes at either end of the
// domain's exponents (down to 2^-149, up past 2^128, where the route
// declines).
TEST(ShortestDigitsNarrow, AgreesOnEveryCodeOfTheNarrowFormats) {
    std::vector<FloatFormat> formats = narrow_formats();
    formats.push_back(kTF32);
    for (const char* name : {"e8m7,bias=143", "e8m7,bias=111"}) formats.push_back(*ParseFormat(name).format);
    for (const FloatFormat& format : formats) {
        Tally tally;
        const std::uint64_t codes = std::uint64_t{1} << format.code_bits();
        for (std::uint64_t code = 0; code < codes; ++code) {
            const UInt128 bits = UInt128{code} << format.padding_bits;
            ASSERT_EQ(ShortestText(format, bits), ShortestTextByExactDigits(format, bits))
                << format.name << ' ' << PatternHex(format, bits);
            const auto b = ReadBackBoundsOf(format, bits);
            if (!b) continue;
            const DecimalWord narrow = ShortestDigitsNarrow(b->m.lo, b->e, b->lower_gap_halved, b->even_code);
            if (b->e < -149 || b->e > 127) {
                EXPECT_EQ(narrow.size, 0) << format.name << ' ' << PatternHex(format, bits);
                continue;
            }
            if (narrow.size == 0) {
                ++tally.declined;
                continue;
            }
            ++tally.taken;
            const DecimalDigits exact = ShortestDigitsExact(b->m, b->e, b->lower_gap_halved, b->even_code);
            ASSERT_TRUE(std::to_string(narrow.digits) == exact.digits &&
                        narrow.size == static_cast<int>(exact.digits.size()) && narrow.point == exact.point)
                << format.name << ' ' << PatternHex(format, bits) << ": " << narrow.digits << "e" << narrow.point
                << " vs 0." << exact.digits << "e" << exact.point;
        }
        // The coarse grid of the quotients at 10^1 to 10^14 settles every
        // integer bound, and no other quotient comes that near one.
        EXPECT_EQ(tally.declined, 0u) << format.name;
    }
}

TEST(ShortestDigitsFast, AgreesOnRandomPatternsOfTheWideFormats) {
    auto engine = seeded_engine();
    const std::uint64_t count = scaled_case_count(20'000);
    for (const FloatFormat* format : {&kTF32, &kBinary32, &kBinary64, &kX87, &kBinary128}) {
        Tally tally;
        for (std::uint64_t i = 0; i < count; ++i) {
            UInt128 bits{engine(), engine()};
            bits = bits & UInt128::low_mask(format->width);
            ExpectFastAgrees(*format, bits, tally);
        }
        // Declined: mostly the values just above 2^precision whose bounds are
        // integers at a scale of 10^1 or 10^2 (one in five or twenty-five of
        // them); about 1% of binary32's patterns, far fewer of the wider.
        EXPECT_LE(tally.declined * 50, tally.taken) << format->name;
    }
}

// Powers of two (the gap below halved), the extremes, and decimals that are
// values of the format or halfway between two: their bounds or the value
// itself can be integers or halves at the scale the digits are read at.
TEST(ShortestDigitsFast, AgreesWhereBoundsMeetDecimalBoundaries) {
    for (const FloatFormat* format : {&kBinary16, &kBinary32, &kBinary64, &kX87, &kBinary128}) {
        Tally tally;
        const UInt128 one_fraction_unit = UInt128{1} << format->padding_bits;
        const int exponent_codes = (1 << format->exponent_bits) - 1;
        const UInt128 explicit_bit = format->explicit_integer_bit ? UInt128{1} << format->fraction_bits : UInt128{};
        for (int biased = 1; biased < exponent_codes; biased += 3) {
            const int exponent_shift = format->fraction_bits + (format->explicit_integer_bit ? 1 : 0);
            const UInt128 power = (UInt128{static_cast<std::uint64_t>(biased)} << exponent_shift) | explicit_bit;
            for (const UInt128 bits : {power, power + one_fraction_unit, power - one_fraction_unit}) {
                ExpectFastAgrees(*format, bits, tally);
            }
        }
        for (const UInt128 bits : {UInt128{1}, UInt128::low_mask(format->fraction_bits)}) {
            ExpectFastAgrees(*format, bits, tally);
        }
        for (int k = -60; k <= 60; ++k) {
            for (const char* digits : {"1", "5", "15", "125", "3", "7", "9999999", "33554433", "9007199254740993"}) {
                const std::string text = std::string(digits) + "e" + std::to_string(k);
                if (const auto bits = ReadDecimal(*format, text, Rounding::nearest_even)) {
                    ExpectFastAgrees(*format, *bits, tally);
                }
            }
        }
        EXPECT_GT(tally.taken, tally.declined) << format->name;
    }
}

}  // namespace
