#include "tavolix/legacy/describe.hpp"

#include <bit>
#include <cmath>

#include <gtest/gtest.h>

#include "support/random_cases.hpp"
#include "tavolix/support/text.hpp"

namespace {

using tavolix::DescribeIEEE;
using tavolix::ImageFromBits;
using tavolix::kInfinityWord;

struct Row {
    std::uint64_t bits;
    const char* hex;
    std::string dec;
    const char* value_text;
    enum { number, infinite, nan } kind;
};

const std::string kInf = kInfinityWord;

TEST(DescribeIEEE, DescriptionsAndClasses) {
    const Row rows[] = {
        {0x3FF0000000000000u, "+ 0x1.0000000000000   * 2 ^ ( 0x3FF )", "+ 1 * 2 ^ (0)  [BIAS=1023]", "1", Row::number},
        {0x3FF8000000000000u, "+ 0x1.8000000000000   * 2 ^ ( 0x3FF )", "+ 1,5 * 2 ^ (0)  [BIAS=1023]", "1,5",
         Row::number},
        {0x3FF0123456789ABCu, "+ 0x1.0123456789ABC   * 2 ^ ( 0x3FF )", "+ 1,00444444444444 * 2 ^ (0)  [BIAS=1023]",
         "1,00444444444444", Row::number},
        {0xC000000000000000u, "- 0x1.0000000000000   * 2 ^ ( 0x400 )", "- 1 * 2 ^ (1)  [BIAS=1023]", "-2", Row::number},
        {0x0000000000000000u, "+ 0x0.0000000000000   * 2 ^ ( 0x000 )", "+0", "0", Row::number},
        {0x8000000000000000u, "- 0x0.0000000000000   * 2 ^ ( 0x000 )", "-0", "0", Row::number},
        {0x0008000000000000u, "+ 0x0.8000000000000   * 2 ^ ( 0x000 )", "+ 0,5 * 2 ^ (-1022)  [BIAS=1023]",
         "1,1125369292536E-308", Row::number},
        {0x0000000000000001u, "+ 0x0.0000000000001   * 2 ^ ( 0x000 )",
         "+ 2,22044604925031E-16 * 2 ^ (-1022)  [BIAS=1023]", "4,94065645841247E-324", Row::number},
        {0x7FF0000000000000u, "+ 0x1.0000000000000   * 2 ^ ( 0x7FF )", "+" + kInf, nullptr, Row::infinite},
        {0xFFF0000000000000u, "- 0x1.0000000000000   * 2 ^ ( 0x7FF )", "-" + kInf, nullptr, Row::infinite},
        {0x7FF8000000000000u, "+ 0x1.8000000000000   * 2 ^ ( 0x7FF )", "+error/NaN", nullptr, Row::nan},
        {0xFFFFFFFFFFFFFFFFu, "- 0x1.FFFFFFFFFFFFF   * 2 ^ ( 0x7FF )", "-error/NaN", nullptr, Row::nan},
    };
    for (const Row& row : rows) {
        const auto d = DescribeIEEE(ImageFromBits(row.bits), ',');
        const std::string at = tavolix::testing::hex64(row.bits);
        EXPECT_EQ(d.hex_description, row.hex) << at;
        EXPECT_EQ(d.decimal_description, row.dec) << at;
        EXPECT_EQ(d.value_text, row.value_text ? std::string(row.value_text) : row.dec) << at;
        EXPECT_EQ(d.is_number(), row.kind == Row::number) << at;
        EXPECT_EQ(d.is_infinite(), row.kind == Row::infinite) << at;
        EXPECT_EQ(d.is_nan(), row.kind == Row::nan) << at;
        if (row.kind != Row::number) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(d.value), 0u) << at;
        }
    }
}

// The longest descriptions, of the negative subnormals, with the longest
// separator: each text as with ',' but for the separator's bytes.
TEST(DescribeIEEE, SeparatorOfFourBytes) {
    const std::string_view bytes = "\U0001F600";
    const auto separator = tavolix::DecimalSeparator::FromBytes(bytes);
    ASSERT_TRUE(separator.has_value());
    const auto with_bytes = [&](std::string text) {
        if (const auto comma = text.find(','); comma != std::string::npos) text.replace(comma, 1, bytes);
        return text;
    };
    for (const std::uint64_t bits : {0x8000000000000001u, 0x800FFFFFFFFFFFFFu, 0xFFEFFFFFFFFFFFFFu}) {
        const tavolix::TIEEEDescription wide = DescribeIEEE(ImageFromBits(bits), *separator);
        const tavolix::TIEEEDescription comma = DescribeIEEE(ImageFromBits(bits), ',');
        EXPECT_EQ(wide.decimal_description, with_bytes(comma.decimal_description));
        EXPECT_EQ(wide.value_text, with_bytes(comma.value_text));
    }
}

TEST(DescribeIEEE, InfinityWordIsFourteenCharactersOfUtf8) {
    // n i e s k o n-tilde c z o n o oe ae: 14 characters, 17 bytes.
    EXPECT_EQ(std::string(kInfinityWord), "nieskoñczonoœæ");
    EXPECT_EQ(std::string(kInfinityWord).size(), 17u);
}

// The decoding the format defines -- significand over 2^52, then halved or
// doubled once per unit of exponent, every step a double -- written out.
double stepwise_value(std::uint64_t bits) {
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    double value =
        static_cast<double>((bits & 0xFFFFFFFFFFFFFu) + (biased > 0 ? (1ull << 52) : 0)) / 4503599627370496.0;
    for (int n = biased == 0 ? -1022 : biased - 1023; n != 0;) {
        if (n < 0) {
            value /= 2;
            ++n;
        } else {
            value *= 2;
            --n;
        }
    }
    return (bits >> 63) ? -value : value;
}

TEST(DescribeIEEE, ValueIsTheDoubleTheBitsHold) {
    auto rng = tavolix::testing::seeded_engine();
    const std::uint64_t n = tavolix::testing::random_case_count(200'000);
    for (std::uint64_t i = 0; i < n; ++i) {
        std::uint64_t bits = rng();
        if (i % 8 == 0) bits &= 0x800FFFFFFFFFFFFFu;  // subnormals and zeros
        if (((bits >> 52) & 0x7FF) == 0x7FF) continue;
        const auto d = DescribeIEEE(ImageFromBits(bits), '.');
        ASSERT_EQ(std::bit_cast<std::uint64_t>(d.value), bits);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(stepwise_value(bits)), bits);
    }
}

TEST(SplitIEEE, Fields) {
    const auto f = tavolix::SplitIEEE(ImageFromBits(0xBFF8000000000001u));
    EXPECT_TRUE(f.negative);
    EXPECT_EQ(f.biased_exponent, 1023);
    EXPECT_EQ(f.significand, 4503599627370496.0 * 1.5 + 1);
    EXPECT_EQ(tavolix::SplitIEEE(ImageFromBits(0x000FFFFFFFFFFFFFu)).significand, 4503599627370495.0);
}

TEST(SwapSeparators, ExchangesInsideOnly) {
    struct Case {
        std::string in;
        bool swapped;
        std::string out;
    } cases[] = {
        {"1,5", true, "1.5"},           {"1.5", true, "1,5"},  {"1", false, "1"},   {"0", false, "0"},
        {"1E15", false, "1E15"},        {",5", false, ",5"},   {"5,", false, "5,"}, {",,,", true, ",.,"},
        {"-1,23E-5", true, "-1.23E-5"}, {"1#5", false, "1#5"},
    };
    for (auto c : cases) {
        EXPECT_EQ(tavolix::SwapSeparators(c.in), c.swapped) << c.out;
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(DecimalText, Integers) {
    EXPECT_EQ(tavolix::DecimalText(0), "0");
    EXPECT_EQ(tavolix::DecimalText(-1022), "-1022");
    EXPECT_EQ(tavolix::DecimalText(1023), "1023");
    EXPECT_EQ(tavolix::DecimalText(INT64_MIN), "-9223372036854775808");
}

}  // namespace
