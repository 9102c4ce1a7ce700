#include "tavolix/exact/float_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "exact/float_text_decimal.hpp"
#include "support/exact_decimal.hpp"
#include "support/random_cases.hpp"
#include "support/scaled_decimal.hpp"
#include "support/to_chars_texts.hpp"
#include "tavolix/exact/read_number.hpp"
#include "tavolix/format/float_round.hpp"

namespace {

using namespace tavolix;
using tavolix::testing::ExactDecimal;
using tavolix::testing::ExpectSameTextsAsStandard;
using tavolix::testing::RaisePlaces;
using tavolix::testing::SameTextAsStandard;
using tavolix::testing::scaled_case_count;
using tavolix::testing::ScaledDecimal;
using tavolix::testing::ScaledOf;
using tavolix::testing::seeded_engine;
using tavolix::testing::ToCharsHexLiteral;
using tavolix::testing::ToCharsShortest;

constexpr std::uint64_t kSignBit64 = std::uint64_t{1} << 63;

UInt128 bits_of(const FloatFormat& format, const char* hex) { return *ParsePatternHex(format, hex); }
UInt128 sign_bit(const FloatFormat& format) { return UInt128{1} << (format.width - 1); }

// The pattern a text reads back to, to nearest.
UInt128 read_back(const FloatFormat& format, const std::string& text) {
    const auto number = ParseDecimalNumber(text);
    EXPECT_TRUE(number.has_value()) << text;
    return number ? DecimalToFormat(format, *number, Rounding::nearest_even) : UInt128{};
}

UInt128 read_back_hex(const FloatFormat& format, const std::string& text) {
    const auto number = ParseHexFloat(text);
    EXPECT_TRUE(number.has_value()) << text;
    return number ? HexFloatToFormat(format, *number, Rounding::nearest_even) : UInt128{};
}

// The pattern that texts of the value read back to: the pattern itself but
// for the x87 encodings no text gives (pseudo-denormals, unnormals).
UInt128 canonical(const FloatFormat& format, UInt128 bits) {
    const ExactBinary v = *ValueOf(format, bits);
    return RoundToFormat(format, v.negative, v.significand, v.exponent, false, Rounding::nearest_even);
}

// By the pattern: a floating-point test of a signalling NaN would trap.
bool finite(const FloatFormat& format, UInt128 bits) { return ValueOf(format, bits).has_value(); }

bool is_nan(const FloatFormat& format, UInt128 bits) {
    return !ValueOf(format, bits) && ClassOf(format, bits) != FloatClass::infinity;
}

UInt128 random_pattern(std::mt19937_64& engine, const FloatFormat& format) {
    const UInt128 bits{engine(), engine()};
    return bits & UInt128::low_mask(format.width);
}

// The standard library's texts, for SameTextAsStandard.
const auto std_shortest = [](auto value) { return ToCharsShortest(value); };
const auto std_hex_literal = [](auto value) { return ToCharsHexLiteral(value); };

// Digits * 10^exponent with no trailing zero in the digits.
struct Decimal {
    std::string digits;
    std::int64_t exponent = 0;
    friend bool operator==(const Decimal&, const Decimal&) = default;
};

Decimal trimmed(std::string digits, std::int64_t exponent) {
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    return {digits, exponent};
}

Decimal decimal_of(const std::string& text) {
    const DecimalNumber n = *ParseDecimalNumber(text);
    return trimmed(n.digits, n.exponent);
}

// One more in the last digit: "129" -> "130", "99" -> "100".
std::string incremented(std::string digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    return "1" + digits;
}

// Where the dropped digits lie against half a unit of the last digit kept.
int against_half(const std::string& dropped) {
    if (dropped.empty() || dropped[0] < '5') return -1;
    if (dropped[0] > '5') return 1;
    return dropped.find_first_not_of('0', 1) == std::string::npos ? 0 : 1;
}

// The shortest text by search, for a positive finite value: the exact value
// cut to k significant digits, and that plus one in the last digit; the
// least k at which either reads back (more digits only come closer, so k is
// found by bisection), the closer of the two (the even one on a tie).
Decimal searched_shortest(const FloatFormat& format, UInt128 bits) {
    const DecimalNumber exact = *ParseDecimalNumber(ExactDecimalText(format, bits));
    const UInt128 target = canonical(format, bits);
    const std::string& all = exact.digits;
    struct Candidates {
        std::string down, up, dropped;
        std::int64_t exponent;
        bool down_ok, up_ok;
    };
    const auto reads_back = [&](const std::string& digits, std::int64_t exponent) {
        return DecimalToFormat(format, DecimalNumber{false, digits, exponent, false}, Rounding::nearest_even) == target;
    };
    const auto cut = [&](std::size_t k) {
        Candidates c{all.substr(0, k),
                     incremented(all.substr(0, k)),
                     all.substr(k),
                     exact.exponent + static_cast<std::int64_t>(all.size() - k),
                     false,
                     false};
        c.down_ok = reads_back(c.down, c.exponent);
        c.up_ok = reads_back(c.up, c.exponent);
        return c;
    };
    std::size_t low = 1, high = all.size();  // all the digits read back
    while (low < high) {
        const std::size_t k = (low + high) / 2;
        const Candidates c = cut(k);
        if (c.down_ok || c.up_ok) {
            high = k;
        } else {
            low = k + 1;
        }
    }
    const Candidates c = cut(low);
    if (c.dropped.find_first_not_of('0') == std::string::npos) return trimmed(c.down, c.exponent);
    const int half = against_half(c.dropped);
    const bool take_up = !c.down_ok || (c.up_ok && (half > 0 || (half == 0 && (c.down.back() - '0') % 2 == 1)));
    return take_up ? trimmed(c.up, c.exponent) : trimmed(c.down, c.exponent);
}

// Every text of a pattern that holds a value reads back: the exact value,
// the shortest text (the searched one, with the sign), the hex-float.
void expect_texts_read_back(const FloatFormat& format, UInt128 bits) {
    const UInt128 target = canonical(format, bits);
    const std::string exact = ExactDecimalText(format, bits);
    const std::string shortest = ShortestText(format, bits);
    EXPECT_EQ(read_back(format, exact), target) << format.name << " " << PatternHex(format, bits) << " " << exact;
    EXPECT_EQ(read_back(format, shortest), target) << format.name << " " << PatternHex(format, bits) << " " << shortest;
    EXPECT_EQ(read_back_hex(format, HexFloatText(format, bits)), target)
        << format.name << " " << PatternHex(format, bits);
    const bool negative = FieldsOf(format, bits).negative;
    EXPECT_EQ(shortest.front() == '-', negative) << shortest;
    if (ValueOf(format, bits)->significand.is_zero()) {
        EXPECT_EQ(shortest, negative ? "-0" : "0");
        return;
    }
    const UInt128 magnitude = negative ? bits ^ sign_bit(format) : bits;
    const Decimal searched = searched_shortest(format, magnitude);
    if (shortest.find_first_of(".e") == std::string::npos) {
        // An integer in fixed notation: every digit of its value.
        EXPECT_GE(searched.exponent, 0) << shortest;
        EXPECT_EQ(shortest.substr(negative ? 1 : 0), ExactDecimalText(format, canonical(format, magnitude)));
        return;
    }
    EXPECT_EQ(decimal_of(shortest), searched) << format.name << " " << PatternHex(format, bits) << " " << shortest;
}

// -1, 0 or 1 as the magnitudes of two values compare.
int compare_magnitudes(const ExactBinary& a, const ExactBinary& b) {
    if (a.significand.is_zero() || b.significand.is_zero()) {
        return a.significand.is_zero() == b.significand.is_zero() ? 0 : (a.significand.is_zero() ? -1 : 1);
    }
    // The binary lengths of the integer parts first, then the bits aligned.
    const int top_a = a.significand.bit_length() + a.exponent;
    const int top_b = b.significand.bit_length() + b.exponent;
    if (top_a != top_b) return top_a < top_b ? -1 : 1;
    const UInt128 ma = a.significand << (128 - a.significand.bit_length());
    const UInt128 mb = b.significand << (128 - b.significand.bit_length());
    return ma == mb ? 0 : (ma < mb ? -1 : 1);
}

// -1, 0 or 1 as the values of two patterns compare; the infinities lie
// beyond every value.
int compare_values(const FloatFormat& format, UInt128 a, UInt128 b) {
    const auto side = [&](UInt128 bits) {
        const auto v = ValueOf(format, bits);
        if (!v) return FieldsOf(format, bits).negative ? -2 : 2;
        if (v->significand.is_zero()) return 0;
        return v->negative ? -1 : 1;
    };
    const int sa = side(a), sb = side(b);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0 || sa == 2 || sa == -2) return 0;
    const int magnitude = compare_magnitudes(*ValueOf(format, a), *ValueOf(format, b));
    return sa < 0 ? -magnitude : magnitude;
}

// All 65,536 patterns of a 16-bit format: every text reads back, and the
// neighbours are the patterns next in the order of the exact values (a step
// onto zero keeps the sign it comes from).
void check_every_pattern(const FloatFormat& format) {
    const UInt128 negative_zero = ZeroBits(format, true);
    std::vector<UInt128> ordered;  // every value once: -0 is left to +0
    for (std::uint32_t n = 0; n < 0x10000; ++n) {
        const UInt128 bits{n};
        if (is_nan(format, bits)) {
            EXPECT_EQ(ExactDecimalText(format, bits), "NAN");
            EXPECT_EQ(ShortestText(format, bits), "NAN");
            EXPECT_EQ(HexFloatText(format, bits), "");
            continue;
        }
        if (ValueOf(format, bits)) expect_texts_read_back(format, bits);
        if (bits != negative_zero) ordered.push_back(bits);
    }
    std::sort(ordered.begin(), ordered.end(), [&](UInt128 a, UInt128 b) { return compare_values(format, a, b) < 0; });
    std::vector<std::size_t> place(0x10000);
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        place[ordered[i].lo] = i;
        if (i > 0) {
            EXPECT_LT(compare_values(format, ordered[i - 1], ordered[i]), 0) << PatternHex(format, ordered[i]);
        }
    }
    place[negative_zero.lo] = place[ZeroBits(format, false).lo];
    const auto onto = [&](UInt128 from, UInt128 to) {
        const bool zero = ValueOf(format, to) && ValueOf(format, to)->significand.is_zero();
        return zero ? ZeroBits(format, FieldsOf(format, from).negative) : to;
    };
    for (std::uint32_t n = 0; n < 0x10000; ++n) {
        const UInt128 bits{n};
        if (is_nan(format, bits)) continue;
        const std::size_t i = place[n];
        const UInt128 up = i + 1 < ordered.size() ? onto(bits, ordered[i + 1]) : bits;
        const UInt128 down = i > 0 ? onto(bits, ordered[i - 1]) : bits;
        EXPECT_EQ(NextUp(format, bits), up) << format.name << " " << PatternHex(format, bits);
        EXPECT_EQ(NextDown(format, bits), down) << format.name << " " << PatternHex(format, bits);
    }
}

TEST(FloatTextEveryPattern, Binary16) { check_every_pattern(kBinary16); }
TEST(FloatTextEveryPattern, Bfloat16) { check_every_pattern(kBfloat16); }

TEST(ExactDecimalText, EqualsTheBinary64TextOnRandomDoubles) {
    auto engine = seeded_engine();
    const std::uint64_t count = scaled_case_count(100'000);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t bits = engine();
        ASSERT_EQ(ExactDecimalText(kBinary64, bits), ExactDecimal(std::bit_cast<double>(bits))) << bits;
    }
    for (const std::uint64_t bits : {std::uint64_t{0}, kSignBit64, std::uint64_t{1}, std::uint64_t{0x7FEFFFFFFFFFFFFF},
                                     std::uint64_t{0x7FF0000000000000}, std::uint64_t{0xFFF0000000000000},
                                     std::uint64_t{0x7FF8000000000000}, std::uint64_t{0x7FF0000000000001}}) {
        EXPECT_EQ(ExactDecimalText(kBinary64, bits), ExactDecimal(std::bit_cast<double>(bits))) << bits;
    }
}

TEST(ExactDecimalText, EqualsTheDoubleTextOfRandomFloats) {
    // Every float widens to a double exactly.
    auto engine = seeded_engine();
    const std::uint64_t count = scaled_case_count(100'000);
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto bits = static_cast<std::uint32_t>(engine());
        const float value = std::bit_cast<float>(bits);
        if (!finite(kBinary32, bits)) continue;
        ASSERT_EQ(ExactDecimalText(kBinary32, bits), ExactDecimal(static_cast<double>(value))) << bits;
    }
}

TEST(ExactDecimalText, WorkedValuesAndTheEncodingsWithoutOne) {
    struct Case {
        const FloatFormat* format;
        const char* bits;
        const char* text;
    } cases[] = {
        {&kBinary16, "3C00", "1"},
        {&kBinary16, "0001", "0.000000059604644775390625"},
        {&kBinary16, "7BFF", "65504"},
        {&kBinary16, "FC00", "-INF"},
        {&kBinary16, "7E00", "NAN"},
        {&kBfloat16, "3DCD", "0.10009765625"},
        {&kBfloat16, "8000", "-0"},
        {&kBinary32, "3DCCCCCD", "0.100000001490116119384765625"},
        {&kX87, "3FFF8000000000000000", "1"},
        {&kX87, "3FFFC000000000000000", "1.5"},
        {&kX87, "40004000000000000000", "1"},  // unnormal: 0.5 * 2^1
        {&kX87, "7FFF8000000000000000", "INF"},
        {&kX87, "FFFF8000000000000000", "-INF"},
        {&kX87, "7FFF0000000000000000", "NAN"},  // pseudo-infinity
        {&kX87, "7FFF4000000000000000", "NAN"},  // pseudo-NaN
        {&kBinary128, "3FFF0000000000000000000000000000", "1"},
        {&kBinary128, "C0000000000000000000000000000000", "-2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExactDecimalText(*c.format, bits_of(*c.format, c.bits)), c.text) << c.format->name << " " << c.bits;
    }
    // A pseudo-denormal holds the value of the smallest normal.
    EXPECT_EQ(ExactDecimalText(kX87, bits_of(kX87, "00008000000000000000")),
              ExactDecimalText(kX87, bits_of(kX87, "00018000000000000000")));
    // The smallest subnormal of binary128: 2^-16494 = 5^16494 / 10^16494, 11,529 significant digits.
    const std::string tiny = ExactDecimalText(kBinary128, UInt128{1});
    EXPECT_EQ(tiny.size(), std::string("0.").size() + 16494);
    EXPECT_EQ(tiny.substr(0, 8), "0.000000");
    EXPECT_EQ(tiny.back(), '5');
}

TEST(ExactDecimalText, ValuesBeyondEveryFormatGiveNoText) {
    EXPECT_EQ(ExactDecimalText(ExactBinary{false, UInt128{3}, -2}), "0.75");
    EXPECT_EQ(ExactDecimalText(ExactBinary{true, UInt128{3}, 4}), "-48");
    EXPECT_EQ(ExactDecimalText(ExactBinary{true, UInt128{}, 7}), "-0");
    EXPECT_EQ(ExactDecimalText(ExactBinary{false, UInt128{1}, kExactTextExponentLimit + 1}), "");
    EXPECT_EQ(ExactDecimalText(ExactBinary{false, UInt128{1}, -kExactTextExponentLimit - 1}), "");
    EXPECT_EQ(ExactDecimalText(ExactBinary{false, UInt128{1}, std::numeric_limits<int>::min()}), "");
}

// Fractions written out by multiplying, against the integer m * 5^k written
// out by division: significands of every width, and exponents at and around
// the steps of nineteen digits as well as across the whole range.
TEST(ExactDecimalText, FractionsByMultiplicationEqualTheScaledIntegerText) {
    std::mt19937_64 random = seeded_engine();
    std::vector<int> exponents;
    for (int k = 1; k <= 80; ++k) exponents.push_back(-k);
    for (int k : {113, 127, 128, 129, 1074, 1075, 16445, 16494, 16495, kExactTextExponentLimit})
        exponents.push_back(-k);
    for (int i = 0; i < 40; ++i) exponents.push_back(-1 - static_cast<int>(random() % kExactTextExponentLimit));
    for (const int exponent : exponents) {
        for (const int width : {1, 2, 19, 64, 65, 113, 128}) {
            UInt128 m{random(), random()};
            m = (m & UInt128::low_mask(width)) | (UInt128{1} << (width - 1));
            for (const UInt128 significand : {m, m << (128 - width), UInt128{1}}) {
                const ExactBinary value{(random() & 1) != 0, significand, exponent};
                ASSERT_EQ(ExactDecimalText(value), PositionalText(ScaledOf(value)))
                    << value.significand.hi << ":" << value.significand.lo << " 2^" << exponent;
            }
        }
    }
}

// The general method itself: ShortestText hands these two formats to the
// standard library.
TEST(ShortestText, EqualsStdToCharsOnRandomDoublesAndFloats) {
    ExpectSameTextsAsStandard(scaled_case_count(100'000), ShortestTextByDigits, std_shortest);
}

TEST(ShortestText, EqualsStdToCharsAtTheEdges) {
    // Every power of two, the extremes, and the patterns around them.
    std::vector<std::uint64_t> doubles{1,
                                       2,
                                       3,
                                       0x000FFFFFFFFFFFFF,
                                       0x0010000000000000,
                                       0x0010000000000001,
                                       0x7FEFFFFFFFFFFFFF,
                                       0x7FEFFFFFFFFFFFFE,
                                       0x4340000000000000,
                                       0x4330000000000000};
    for (std::uint64_t biased = 0; biased < 0x7FF; ++biased) doubles.push_back(biased << 52);
    for (const std::uint64_t bits : doubles) {
        for (const std::uint64_t b : {bits, bits | kSignBit64}) {
            EXPECT_TRUE(SameTextAsStandard<double>(b, ShortestTextByDigits, std_shortest));
        }
    }
    std::vector<std::uint32_t> floats{1, 2, 3, 0x007FFFFF, 0x00800000, 0x00800001, 0x7F7FFFFF, 0x7F7FFFFE};
    for (std::uint32_t biased = 0; biased < 0xFF; ++biased) floats.push_back(biased << 23);
    for (const std::uint32_t bits : floats) {
        for (const std::uint32_t b : {bits, bits | 0x80000000u}) {
            EXPECT_TRUE(SameTextAsStandard<float>(b, ShortestTextByDigits, std_shortest));
        }
    }
}

TEST(ShortestText, WorkedValuesInEveryFormat) {
    struct Case {
        const FloatFormat* format;
        const char* bits;
        const char* text;
    } cases[] = {
        {&kBinary16, "3C00", "1"},
        {&kBinary16, "2E66", "0.1"},
        {&kBinary16, "7BFF", "65504"},  // fixed: every digit of an integer
        {&kBinary16, "0001", "6e-08"},
        {&kBinary16, "8000", "-0"},
        {&kBinary16, "FC00", "-INF"},
        {&kBfloat16, "3DCD", "0.1"},
        {&kBfloat16, "7F7F", "3.39e+38"},
        {&kX87, "3FFBCCCCCCCCCCCCCCCD", "0.1"},
        {&kX87, "3FFF8000000000000000", "1"},
        {&kX87, "40004000000000000000", "1"},    // unnormal: the text of its value's own pattern
        {&kX87, "7FFF0000000000000000", "NAN"},  // pseudo-infinity
        {&kBinary128, "3FFB999999999999999999999999999A", "0.1"},
        {&kBinary128, "7FFEFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "1.189731495357231765085759326628007e+4932"},
        {&kBinary128, "00000000000000000000000000000001", "6e-4966"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortestText(*c.format, bits_of(*c.format, c.bits)), c.text) << c.format->name << " " << c.bits;
    }
    // A pseudo-denormal is written as the smallest normal it equals.
    EXPECT_EQ(ShortestText(kX87, bits_of(kX87, "00008000000000000000")),
              ShortestText(kX87, bits_of(kX87, "00018000000000000000")));
}

TEST(ShortestText, EqualsStdToCharsOnLongDoubleWhereItIsX87) {
    if constexpr (std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10) {
        auto engine = seeded_engine();
        const std::uint64_t count = scaled_case_count(20'000);
        for (std::uint64_t i = 0; i < count; ++i) {
            UInt128 bits = random_pattern(engine, kX87);
            const FloatClass c = ClassOf(kX87, bits);
            if (c != FloatClass::normal && c != FloatClass::subnormal && c != FloatClass::zero) continue;
            long double value = 0;
            unsigned char bytes[sizeof(long double)] = {};
            for (int k = 0; k < 10; ++k) bytes[k] = static_cast<unsigned char>((bits >> (8 * k)).lo);
            std::memcpy(&value, bytes, sizeof value);
            ASSERT_EQ(ShortestText(kX87, bits), ToCharsShortest(value)) << PatternHex(kX87, bits);
        }
    } else {
        GTEST_SKIP() << "long double is not the x87 format here";
    }
}

TEST(FloatTexts, RandomX87AndBinary128PatternsReadBack) {
    auto engine = seeded_engine();
    // Each binary128 exact text may run to 11,000 digits, read back exactly.
    const std::uint64_t count = scaled_case_count(100);
    for (const FloatFormat* format : {&kX87, &kBinary128}) {
        for (std::uint64_t i = 0; i < count; ++i) {
            const UInt128 bits = random_pattern(engine, *format);
            if (!ValueOf(*format, bits)) continue;
            expect_texts_read_back(*format, bits);
            // Near the ends of the range too, where the gaps are widest and narrowest.
            const UInt128 small = bits & UInt128::low_mask(format->significand_field_bits() + 3);
            expect_texts_read_back(*format, small);
        }
    }
}

TEST(HexFloatText, EqualsStdToCharsOnRandomDoublesAndFloats) {
    ExpectSameTextsAsStandard(scaled_case_count(100'000), HexFloatText, std_hex_literal);
}

TEST(HexFloatText, WorkedLiteralsInEveryFormat) {
    struct Case {
        const FloatFormat* format;
        const char* bits;
        const char* text;
    } cases[] = {
        {&kBinary16, "4A00", "0x1.8p+3"},
        {&kBinary16, "3C00", "0x1p+0"},
        {&kBinary16, "0001", "0x0.004p-14"},
        {&kBinary16, "8000", "-0x0p+0"},
        {&kBinary16, "7C00", ""},
        {&kBfloat16, "3DCD", "0x1.9ap-4"},
        {&kBinary32, "00000001", "0x0.000002p-126"},
        {&kBinary64, "0000000000000001", "0x0.0000000000001p-1022"},
        {&kBinary64, "BFB999999999999A", "-0x1.999999999999ap-4"},
        {&kX87, "3FFBCCCCCCCCCCCCCCCD", "0x1.999999999999999ap-4"},
        {&kX87, "00000000000000000001", "0x0.0000000000000002p-16382"},
        {&kX87, "00008000000000000001", "0x1.0000000000000002p-16382"},  // pseudo-denormal
        {&kX87, "40004000000000000000", "0x0.8p+1"},                     // unnormal
        {&kX87, "7FFF0000000000000000", ""},                             // pseudo-infinity
        {&kBinary128, "3FFF8000000000000000000000000000", "0x1.8p+0"},
        {&kBinary128, "00000000000000000000000000000001", "0x0.0000000000000000000000000001p-16382"},
        {&kBinary128, "FFFF8000000000000000000000000000", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexFloatText(*c.format, bits_of(*c.format, c.bits)), c.text) << c.format->name << " " << c.bits;
    }
}

// The error of the pattern `typed` rounds to, in the given direction.
StoredError error_of(const FloatFormat& format, const char* typed, Rounding direction = Rounding::nearest_even) {
    const DecimalNumber number = *ParseDecimalNumber(typed);
    return ErrorOfStored(format, DecimalToFormat(format, number, direction), number);
}

TEST(ErrorOfStored, WorkedErrors) {
    struct Case {
        const FloatFormat* format;
        const char* typed;
        Rounding direction;
        const char* absolute;
        const char* relative;
        const char* ulps;
    } cases[] = {
        // 0.1 in binary64 is 3602879701896397 / 2^55 =
        // 0.1000000000000000055511151231257827021181583404541015625: 2^-55 / 10 = 0.4 ulp (2^-56) above.
        {&kBinary64, "0.1", Rounding::nearest_even, "0.0000000000000000055511151231257827021181583404541015625",
         "5.5511151231257827e-17", "0.4"},
        {&kBinary64, "-0.1", Rounding::nearest_even, "-0.0000000000000000055511151231257827021181583404541015625",
         "-5.5511151231257827e-17", "-0.4"},
        // Toward zero the stored value lies 0.6 ulp below.
        {&kBinary64, "0.1", Rounding::toward_zero, "-0.00000000000000000832667268468867405317723751068115234375",
         "-8.3266726846886741e-17", "-0.6"},
        // 0.1 in binary32: 13421773 / 2^27, 0.2 ulp (2^-27) above.
        {&kBinary32, "0.1", Rounding::nearest_even, "0.000000001490116119384765625", "1.4901161193847656e-08", "0.2"},
        // 0.1 in binary16: 1638 / 2^14 = 0.0999755859375, 0.4 ulp (2^-14) below.
        {&kBinary16, "0.1", Rounding::nearest_even, "-0.0000244140625", "-2.4414062500000000e-04", "-0.4"},
        {&kBinary64, "0.5", Rounding::nearest_even, "0", "0", "0"},
        {&kX87, "1e5000", Rounding::nearest_even, "", "", ""},
        {&kBinary64, "0", Rounding::nearest_even, "0", "0", "0"},
        {&kBinary64, "-0", Rounding::up, "0", "0", "0"},
        {&kBinary64, "1e400", Rounding::nearest_even, "", "", ""},
    };
    for (const Case& c : cases) {
        const StoredError e = error_of(*c.format, c.typed, c.direction);
        EXPECT_EQ(e.absolute, c.absolute) << c.format->name << " " << c.typed;
        EXPECT_EQ(e.relative, c.relative) << c.format->name << " " << c.typed;
        EXPECT_EQ(e.ulps, c.ulps) << c.format->name << " " << c.typed;
        EXPECT_TRUE(e.exact);
    }
}

TEST(ErrorOfStored, ZeroTypedAgainstAValue) {
    const StoredError e = ErrorOfStored(kBinary64, UInt128{1}, *ParseDecimalNumber("0"));
    EXPECT_EQ(e.absolute, ExactDecimalText(kBinary64, UInt128{1}));
    EXPECT_EQ(e.ulps, "1");
    EXPECT_EQ(e.relative, "");
}

// Stored values far from the typed one, where the two have very different
// places: relative errors of any size, rounded.
TEST(ErrorOfStored, RelativeErrorsOfAnySize) {
    // 1e-4966 lies below half the smallest binary128 subnormal, 2^-16494 =
    // 6.4751751194380251109...e-4966.
    const StoredError to_zero = error_of(kBinary128, "1e-4966");
    EXPECT_EQ(to_zero.absolute, "-0." + std::string(4965, '0') + "1");
    EXPECT_EQ(to_zero.relative, "-1.0000000000000000e+00");
    EXPECT_EQ(to_zero.ulps.substr(0, 6), "-0.154");
    EXPECT_EQ(error_of(kBinary128, "1e-4966", Rounding::up).relative, "5.4751751194380251e+00");
    // 2^-1074 = 4.9406564584124654417...e-324 against 1e-400.
    EXPECT_EQ(error_of(kBinary64, "1e-400", Rounding::up).relative, "4.9406564584124654e+76");
    EXPECT_EQ(error_of(kBinary64, "1e-400", Rounding::up).ulps.substr(0, 8), "0.999999");
}

TEST(ErrorOfStored, DigitsBeyondTheKeptOnesAreMarked) {
    const std::string typed = "0.1" + std::string(kMaxSignificantDigits, '0') + "1";
    const DecimalNumber number = *ParseDecimalNumber(typed);
    ASSERT_TRUE(number.tail_nonzero);
    const StoredError e = ErrorOfStored(kBinary64, DecimalToFormat(kBinary64, number, Rounding::nearest_even), number);
    EXPECT_FALSE(e.exact);
    EXPECT_EQ(e.ulps, "0.4");  // of the digits kept: 0.1 followed by zeros
}

TEST(ErrorOfStored, NumbersBeyondEveryFormatGiveNoTexts) {
    for (const char* typed : {"1e-30000", "1e30000", "-4e-1000000000000"}) {
        const StoredError e = error_of(kBinary128, typed, Rounding::toward_zero);
        EXPECT_EQ(e.absolute, "") << typed;
        EXPECT_EQ(e.relative, "") << typed;
        EXPECT_EQ(e.ulps, "") << typed;
    }
    // Just inside: the smallest binary128 subnormal rounds to zero.
    EXPECT_EQ(error_of(kBinary128, "1e-19999", Rounding::toward_zero).ulps.substr(0, 3), "-0.");
}

// The absolute and ulps texts against the same differences worked out the
// long way: both numbers as units over a power of ten (the stored value's
// m * 5^k), subtracted, and divided out by powers of ten. Every width, every
// direction (errors of either sign), typed numbers of up to 40 digits with
// exponents from the subnormals to the overflow of each format.
TEST(ErrorOfStored, EqualsTheDifferenceOfScaledDecimals) {
    auto engine = seeded_engine();
    const auto reference = [](const FloatFormat& format, UInt128 bits, const DecimalNumber& typed) {
        ScaledDecimal stored = ScaledOf(*ValueOf(format, bits));
        ScaledDecimal t{typed.negative, BigUnsigned(UInt128{}), 0};
        for (const char digit : typed.digits) t.units.multiply_add(10, static_cast<std::uint32_t>(digit - '0'));
        if (typed.exponent >= 0)
            t.units.multiply_by_power_of_ten(static_cast<int>(typed.exponent));
        else
            t.places = static_cast<int>(-typed.exponent);
        const int places = std::max(stored.places, t.places);
        RaisePlaces(stored, places);
        RaisePlaces(t, places);
        // stored - t: the larger magnitude less the smaller, with its sign.
        const bool same_sign = stored.negative == t.negative;
        const bool stored_larger = compare(stored.units, t.units) >= 0;
        ScaledDecimal d{stored_larger || !same_sign ? stored.negative : !t.negative,
                        same_sign && !stored_larger ? t.units : stored.units, places};
        if (!same_sign)
            d.units.add(t.units);
        else
            d.units.subtract(stored_larger ? t.units : stored.units);
        if (d.units.is_zero()) d.negative = false;
        ScaledDecimal ulps = d;
        const int unit = UnitInLastPlace(format, bits).exponent;
        if (unit <= 0) {
            ulps.units.shift_left(-unit);
        } else {  // over 2^unit: times 5^unit over 10^unit
            ulps.units.multiply_by_power_of_five(unit);
            ulps.places += unit;
        }
        return std::pair{PositionalText(d), PositionalText(ulps)};
    };
    for (const FloatFormat* format : {&kBinary16, &kBfloat16, &kBinary32, &kBinary64, &kX87, &kBinary128}) {
        const int top = static_cast<int>(format->max_exponent() * 0.30103) + 2;
        const int bottom = static_cast<int>((format->min_exponent() - format->fraction_bits) * 0.30103) - 2;
        for (int i = 0; i < 300; ++i) {
            std::string digits = std::to_string(1 + engine() % 9);
            const int length = 1 + static_cast<int>(engine() % 40);
            while (static_cast<int>(digits.size()) < length) digits += static_cast<char>('0' + engine() % 10);
            const int exponent = bottom + static_cast<int>(engine() % static_cast<unsigned>(top - bottom + 1));
            const std::string typed = (engine() % 2 == 0 ? "-" : "") + digits + "e" + std::to_string(exponent - length);
            const DecimalNumber number = *ParseDecimalNumber(typed);
            const auto direction = static_cast<Rounding>(engine() % 5);
            const UInt128 bits = DecimalToFormat(*format, number, {direction, Overflow::saturate});
            const StoredError e = ErrorOfStored(*format, bits, number);
            const auto [absolute, ulps] = reference(*format, bits, number);
            ASSERT_EQ(e.absolute, absolute) << format->name << " " << typed;
            ASSERT_EQ(e.ulps, ulps) << format->name << " " << typed;
        }
    }
}

// The exact texts measured against double arithmetic on short decimals: the
// ulps of a correctly rounded value lie within a half, and absolute / ulp
// and absolute / typed agree with the texts to double precision.
TEST(ErrorOfStored, AgreesWithDoubleArithmeticOnRandomDecimals) {
    auto engine = seeded_engine();
    const std::uint64_t count = scaled_case_count(5'000);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::string typed =
            std::to_string(engine() % 100'000'000'000ull) + "e" + std::to_string(static_cast<int>(engine() % 60) - 40);
        const DecimalNumber number = *ParseDecimalNumber(typed);
        if (number.digits.empty()) continue;
        const UInt128 bits = DecimalToFormat(kBinary64, number, Rounding::nearest_even);
        const StoredError e = ErrorOfStored(kBinary64, bits, number);
        double absolute = 0, ulps = 0, relative = 0, value = 0;
        std::from_chars(e.absolute.data(), e.absolute.data() + e.absolute.size(), absolute);
        std::from_chars(e.ulps.data(), e.ulps.data() + e.ulps.size(), ulps);
        std::from_chars(e.relative.data(), e.relative.data() + e.relative.size(), relative);
        std::from_chars(typed.data(), typed.data() + typed.size(), value);
        EXPECT_LE(std::fabs(ulps), 0.5) << typed;
        const ExactBinary unit = UnitInLastPlace(kBinary64, bits);
        EXPECT_NEAR(absolute, std::ldexp(ulps, unit.exponent), std::fabs(absolute) * 1e-15) << typed;
        EXPECT_NEAR(relative, absolute / value, std::fabs(relative) * 1e-15) << typed;
        EXPECT_EQ(e.relative.size(),
                  e.relative == "0" ? 1u : std::string("1.2345678901234567e-17").size() + (relative < 0 ? 1 : 0))
            << e.relative;
    }
}

}  // namespace

// A value people compare with: exact where its exact text is short.
TEST(NamedValueText, ExactWhereShortElseShortest) {
    const struct {
        const FloatFormat* format;
        UInt128 bits;
        const char* text;
    } cases[] = {
        {&kE4M3FN, 0x47, "3.75"},                        // shortest "3.8"
        {&kE4M3FNUZ, 0x01, "0.0009765625"},              // 2^-10, shortest "0.001"
        {&kBinary16, 0x0001, "5.9604644775390625e-08"},  // 2^-24: 17 digits, scientific the shorter
        {&kBinary16, 0x7BFF, "65504"},
        {&kBinary64, 0x3FB999999999999AULL, "0.1"},  // 55 digits exact: the shortest
        {&kBinary64, 0x7FEFFFFFFFFFFFFFULL, "1.7976931348623157e+308"},
        {&kE8M0FNU, 0x00, "6e-39"},  // 2^-127: 89 digits
        {&kBinary32, 0x80000000, "-0"},
        {&kBinary16, 0x7C00, "INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(NamedValueText(*c.format, c.bits), c.text) << c.format->name;
}

// Every pattern of the 16-bit and narrow formats, a wide sample of binary32
// and binary64: the named text is the exact value (it reads back with
// nothing lost) where that has at most 20 significant digits, else the
// shortest text.
TEST(NamedValueText, ExactExactlyWhenShortOnEveryPattern) {
    const auto significant = [](const std::string& text) {
        const std::size_t first = text.find_first_of("123456789");
        if (first == std::string::npos) return std::size_t{0};
        const std::size_t last = text.find_last_of("123456789");
        const std::size_t point = text.find('.');
        return last - first + 1 - (point != std::string::npos && point > first && point < last ? 1 : 0);
    };
    const auto check = [&](const FloatFormat& format, UInt128 bits) {
        if (!ValueOf(format, bits)) return;
        const std::string named = NamedValueText(format, bits);
        RoundingFlags flags;
        const auto read = ReadDecimal(format, named, Rounding::nearest_even, &flags);
        ASSERT_TRUE(read.has_value()) << named;
        EXPECT_EQ(*read, bits) << format.name << " " << named;
        if (significant(ExactDecimalText(format, bits)) <= kNamedValueDigits) {
            EXPECT_FALSE(flags.inexact) << format.name << " " << named;
        } else {
            EXPECT_EQ(named, ShortestText(format, bits)) << format.name;
        }
    };
    for (const FloatFormat* format : {&kBinary16, &kBfloat16, &kE4M3FN, &kE2M1, &kE8M0FNU}) {
        for (std::uint64_t code = 0; code < (std::uint64_t{1} << format->width); ++code) check(*format, code);
    }
    for (std::uint64_t code = 0; code < (std::uint64_t{1} << 32); code += 65537) check(kBinary32, code);
    for (std::uint64_t k = 0; k < 2048; ++k) check(kBinary64, (k << 52) | 1);
}
