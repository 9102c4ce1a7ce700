#include "tavolix/legacy/parse_dec.hpp"

#include <bit>
#include <cfenv>
#include <string>

#include <gtest/gtest.h>

#include "legacy/working_format.hpp"
#include "support/random_cases.hpp"
#include "x87/models.hpp"

namespace {

using tavolix::ParseDEC;

std::uint64_t bits_of(double v) { return std::bit_cast<std::uint64_t>(v); }

struct Row {
    std::string text;
    bool invalid, overflow, negative;
    std::uint64_t value;
};

// Includes the rows where the fixed rounding sequence differs from a
// correctly rounded reading (1E308, 17E306, twenty nines) and the reader's
// odd rules for signs and exponents.
const Row kRows[] = {
    {"0.1", false, false, false, 0x3FB999999999999Au},
    {"0,1", false, false, false, 0x3FB999999999999Au},
    {"1,5", false, false, false, 0x3FF8000000000000u},
    {"1E-5", false, false, false, 0x3EE4F8B588E368F1u},
    {"1E+05", false, false, false, 0x40F86A0000000000u},
    {"2,5E+3", false, false, false, 0x40A3880000000000u},
    {"2.5E+3", false, false, false, 0x40A3880000000000u},
    {"-0", false, false, true, 0x8000000000000000u},
    {".", false, false, false, 0},
    {",", false, false, false, 0},
    {".5", false, false, false, 0x3FE0000000000000u},
    {"5.", false, false, false, 0x4014000000000000u},
    {"+-5", false, false, true, 0xC014000000000000u},
    {"-+5", true, false, true, 0},
    {"+", true, false, false, 0},
    {"-", true, false, false, 0},
    {"1E", true, false, false, 0},
    {"5E", true, false, false, 0},
    {"12E", true, true, false, 0},
    {"1E+", false, true, false, 0},
    {"1E-", false, true, false, 0},
    {"-1E-", false, true, true, 0},
    {"E5", true, false, false, 0},
    {"1.2.3", true, false, false, 0},
    {"1,2.3", true, false, false, 0},
    {"1E5E5", true, false, false, 0},
    {"1E+-5", true, false, false, 0},
    {"1E-+5", false, false, false, 0x3EE4F8B588E368F1u},
    {"1E0005", false, true, false, 0},
    {"1E12345", true, false, false, 0},
    {"1E400", false, true, false, 0},
    {"-1E400", false, true, true, 0},
    {"-1E999", false, true, true, 0},
    {"1E-400", false, false, false, 0},
    {"1E-999", false, false, false, 0},
    {"-1E-400", false, false, true, 0x8000000000000000u},
    {"1E-320", false, false, false, 0x00000000000007E8u},
    {"1E308", false, false, false, 0x7FE1CCF385EBC89Fu},
    {"17E306", false, false, false, 0x7FB8357426C5C924u},
    {"99999999999999999999", false, false, false, 0x4415AF1D78B58C41u},
    {"123456.789", false, false, false, 0x40FE240C9FBE76CAu},  // nearest: ...76C9
    {"1e5", false, false, false, 0x40F86A0000000000u},         // either case marks the exponent
    {"1e-5", false, false, false, 0x3EE4F8B588E368F1u},
    {"1e", true, false, false, 0},
    {"1x5", true, false, false, 0},  // other letters stay foreign
    {"12A", true, false, false, 0},
    {"1 ", true, false, false, 0},
    {"", true, false, false, 0},
    {std::string("1\0", 2), true, false, false, 0},
    {"1-", true, false, false, 0},
};

TEST(ParseDEC, KnownTexts) {
    for (const Row& row : kRows) {
        const auto r = ParseDEC(row.text);
        EXPECT_EQ(r.invalid, row.invalid) << row.text;
        EXPECT_EQ(r.overflow, row.overflow) << row.text;
        if (!row.invalid) {
            EXPECT_EQ(r.negative, row.negative) << row.text;
        }
        EXPECT_EQ(tavolix::testing::hex64(bits_of(r.value)), tavolix::testing::hex64(row.value)) << row.text;
    }
}

TEST(ParseDEC, LimitStopsEveryMultiplicationThatCouldOverflow) {
    EXPECT_EQ(bits_of(tavolix::DECLimit), 0x7FB8357426C5C92Bu);
    // 1.7E307 itself passes the guard; the next double up would not.
    EXPECT_FALSE(ParseDEC("17E306").overflow);
    EXPECT_FALSE(ParseDEC("1.7E308").overflow);
    EXPECT_TRUE(ParseDEC("1.8E308").overflow);
    EXPECT_TRUE(ParseDEC(std::string(400, '9')).overflow);
    // Fraction digits count toward the range too: they are read as one integer first.
    EXPECT_TRUE(ParseDEC("0." + std::string(400, '9')).overflow);
}

TEST(ParseDEC, LongTextsGetAnAnswer) {
    const std::string zeros(1'000'000, '0');
    EXPECT_EQ(bits_of(ParseDEC(zeros + "1").value), bits_of(1.0));
    EXPECT_TRUE(ParseDEC("1." + zeros + "1").overflow);
    EXPECT_EQ(bits_of(ParseDEC("0." + zeros + "1").value), 0u);
    EXPECT_TRUE(ParseDEC(zeros + "x").invalid);
}

// The reader lets the hardware divide by ten because the working format's
// double rounding of that quotient never differs from one correct rounding.
TEST(ParseDEC, HardwareDivisionByTenEqualsTheWorkingFormatsDoubleRounding) {
    namespace ext = tavolix::ext;
    auto rng = tavolix::testing::seeded_engine();
    const std::uint64_t n = tavolix::testing::random_case_count();
    for (std::uint64_t i = 0; i < n; ++i) {
        std::uint64_t bits = rng() & ~(std::uint64_t{1} << 63);
        if (i % 3 == 0) bits &= 0x000FFFFFFFFFFFFFu;                                 // subnormals
        if (i % 3 == 1) bits = (bits & 0x000FFFFFFFFFFFFFu) | ((rng() % 80) << 52);  // just above them
        if ((bits >> 52) == 0x7FF) continue;
        const std::uint64_t emulated = ext::to_double_bits(ext::div(ext::from_double_bits(bits), ext::from_u64(10)));
        ASSERT_EQ(emulated, bits_of(std::bit_cast<double>(bits) / 10.0)) << tavolix::testing::hex64(bits);
    }
}

// Another rounding mode set by someone else's code changes nothing.
TEST(ParseDEC, SameBitsUnderAnyRoundingMode) {
    const char* texts[] = {"0.1", "123456.789", "1E308", "17E306", "1E-320", "99999999999999999999", "2,5E+3"};
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        for (const char* text : texts) {
            const std::uint64_t nearest = bits_of(ParseDEC(text).value);
            std::fesetround(mode);
            const std::uint64_t other = bits_of(ParseDEC(text).value);
            std::fesetround(FE_TONEAREST);
            EXPECT_EQ(other, nearest) << text << " in mode " << mode;
        }
    }
}

#if TAVOLIX_HAVE_X87
TEST(ParseDEC, MatchesHardwareExtendedModelOnRandomTexts) {
    auto rng = tavolix::testing::seeded_engine();
    const std::uint64_t n = tavolix::testing::random_case_count();
    for (std::uint64_t i = 0; i < n; ++i) {
        const std::size_t length = 1 + rng() % (i % 8 == 0 ? 40 : 20);
        std::string digits;
        for (std::size_t k = 0; k < length; ++k) digits += static_cast<char>('0' + rng() % 10);
        const std::size_t fraction = rng() % 3 == 0 ? 0 : rng() % (length + 1);
        const int exponent = rng() % 2 == 0 ? 0 : static_cast<int>(rng() % 1999) - 999;
        std::string text = digits;
        if (fraction > 0) text.insert(length - fraction, rng() % 2 ? "." : ",");
        if (exponent != 0) text += "E" + std::to_string(exponent);

        const auto got = ParseDEC(text);
        const auto want = tavolix::models::x87_read(digits, fraction, exponent);
        ASSERT_FALSE(got.invalid) << text;
        ASSERT_EQ(got.overflow, want.overflow) << text;
        if (!want.overflow) {
            ASSERT_EQ(bits_of(got.value), bits_of(want.value)) << text;
        }
    }
}
#else
TEST(ParseDEC, MatchesHardwareExtendedModelOnRandomTexts) { GTEST_SKIP() << "no 80-bit long double here"; }
#endif

}  // namespace
