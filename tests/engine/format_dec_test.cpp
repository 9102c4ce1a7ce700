#include "tavolix/legacy/format_dec.hpp"

#include <bit>
#include <string>

#include <gtest/gtest.h>

#include "support/random_cases.hpp"
#include "x87/models.hpp"

namespace {

using tavolix::FormatDEC;

double from_bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

std::string with_point(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

struct Row {
    std::uint64_t bits;
    const char* text;  // with ',' as the separator
};

// Includes the values where the legacy double rounding shows: the exact
// ...344.5 rounds up, C1DAB2B9635A1CC1 ends in 801 (correctly rounded: 408),
// 4B1DFAE280F64544 in 369 (correctly rounded: 368), and the narrow binade
// where the exponent estimate is one too large (09200AAA1DF116BF).
const Row kRows[] = {
    {0x0000000000000000u, "0"},
    {0x8000000000000000u, "0"},
    {0x3FF0000000000000u, "1"},
    {0xC004000000000000u, "-2,5"},
    {0x3FB999999999999Au, "0,1"},
    {0x3FD5555555555555u, "0,333333333333333"},
    {0x3FE5555555555555u, "0,666666666666667"},
    {0x3FD3333333333334u, "0,3"},
    {0x400921FB54442D18u, "3,14159265358979"},
    {0x40FE240C9FBE76C9u, "123456,789"},
    {0x420BF08EB0000000u, "15000000000"},
    {0x42D6BCC41E900000u, "100000000000000"},
    {0x430C6BF52633FFF8u, "999999999999999"},
    {0x42DC12218377DE20u, "123456789012345"},
    {0x42DC12218377DE60u, "123456789012346"},
    {0x430C6BF52633FFFFu, "1E15"},
    {0x430C6BF526340000u, "1E15"},
    {0x437B69B4BA630F35u, "1,23456789012346E17"},
    {0x44B52D02C7E14AF6u, "1E23"},
    {0x3F1A36E2EB1C432Du, "0,0001"},
    {0x3F1A36E2EB1C432Cu, "0,0001"},
    {0x3F202E4B6CE5DC68u, "0,00012345"},
    {0x3EE4F8B588E368F1u, "1E-5"},
    {0x3E7AD7F29ABCAF48u, "1E-7"},
    {0x81A56E1FC2F8F359u, "-1E-300"},
    {0xC1DAB2B9635A1CC1u, "-1791681933,40801"},
    {0x4B1DFAE280F64544u, "7,17878827055369E53"},
    {0x09200AAA1DF116BFu, "9,95E-265"},
    {0x7FEFFFFFFFFFFFFFu, "1,79769313486232E308"},
    {0x0010000000000000u, "2,2250738585072E-308"},
    {0x0000000000000001u, "4,94065645841247E-324"},
    {0x7FF0000000000000u, "INF"},
    {0xFFF0000000000000u, "-INF"},
    {0x7FF8000000000000u, "NAN"},
    {0xFFF8000000000000u, "NAN"},
};

TEST(FormatDEC, KnownValuesInBothSeparators) {
    for (const Row& row : kRows) {
        EXPECT_EQ(FormatDEC(from_bits(row.bits), ','), row.text) << tavolix::testing::hex64(row.bits);
        EXPECT_EQ(FormatDEC(from_bits(row.bits), '.'), with_point(row.text)) << tavolix::testing::hex64(row.bits);
    }
}

TEST(FormatDEC, SeparatorIsTakenAsGiven) {
    EXPECT_EQ(FormatDEC(1.5, '#'), "1#5");
    EXPECT_EQ(FormatDEC(1e-300, '#'), "1E-300");  // exponent form without fraction: no separator
}

// A separator of several bytes (U+00E9, U+2396, U+1F600) stands whole where
// ',' stands, and the longest text still fits kMaxFormatLength bytes.
TEST(FormatDEC, SeparatorOfSeveralBytesStandsWhole) {
    for (const std::string_view bytes : {"\u00E9", "\u2396", "\U0001F600"}) {
        const auto separator = tavolix::DecimalSeparator::FromBytes(bytes);
        ASSERT_TRUE(separator.has_value());
        for (const Row& row : kRows) {
            std::string expected = row.text;
            if (const auto comma = expected.find(','); comma != std::string::npos) expected.replace(comma, 1, bytes);
            const std::string text = FormatDEC(from_bits(row.bits), *separator);
            EXPECT_EQ(text, expected) << tavolix::testing::hex64(row.bits);
            EXPECT_LE(text.size(), tavolix::kMaxFormatLength);
        }
    }
    EXPECT_EQ(FormatDEC(-4.9406564584124654e-324, *tavolix::DecimalSeparator::FromBytes("\U0001F600")).size(),
              tavolix::kMaxFormatLength);
}

#if TAVOLIX_HAVE_X87
// Reads a rendered text back into its 15-digit integer and decimal exponent.
tavolix::models::X87Digits digits_of_text(std::string s) {
    if (s[0] == '-') s.erase(0, 1);
    int exponent = 0;
    bool scientific = false;
    if (const auto e = s.find('E'); e != std::string::npos) {
        scientific = true;
        const bool negative = s[e + 1] == '-';
        for (std::size_t i = e + (negative ? 2 : 1); i < s.size(); ++i) exponent = exponent * 10 + (s[i] - '0');
        exponent = (negative ? -exponent : exponent) + 1;
        s.erase(e);
    }
    const auto point = s.find('.');
    const std::string integer_part = s.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : s.substr(point + 1);
    if (!scientific) {
        exponent = integer_part != "0" ? static_cast<int>(integer_part.size())
                                       : -static_cast<int>(fraction.find_first_not_of('0'));
    }
    std::uint64_t n = 0;
    for (const char c : integer_part + fraction) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    while (n < 100'000'000'000'000u) n *= 10;
    return {n, exponent};
}

TEST(FormatDEC, MatchesHardwareExtendedModelOnRandomBitPatterns) {
    auto rng = tavolix::testing::seeded_engine();
    const std::uint64_t n = tavolix::testing::random_case_count();
    for (std::uint64_t i = 0; i < n; ++i) {
        std::uint64_t bits = rng();
        if (i % 4 == 1) bits = (bits & 0x800FFFFFFFFFFFFFu) | ((0x3C0u + bits % 0x80u) << 52);  // everyday magnitudes
        if (i % 16 == 3) bits &= 0x800FFFFFFFFFFFFFu;                                           // subnormals
        // Decided on the bits: comparing a signalling NaN would itself raise.
        if ((bits & 0x7FF0000000000000u) == 0x7FF0000000000000u || (bits << 1) == 0) continue;
        const double v = from_bits(bits);
        const std::string text = FormatDEC(v, '.');
        const auto want = tavolix::models::x87_digits(v), got = digits_of_text(text);
        ASSERT_TRUE(want.n == got.n && want.exponent == got.exponent)
            << tavolix::testing::hex64(bits) << " -> " << text << ", model " << want.n << "E" << want.exponent;
    }
}
#else
TEST(FormatDEC, MatchesHardwareExtendedModelOnRandomBitPatterns) { GTEST_SKIP() << "no 80-bit long double here"; }
#endif

}  // namespace
