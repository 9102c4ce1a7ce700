// The 192-bit reader against the exact one, on the hard decimals of the
// oracle tests (edges of every range, ties and their neighbours, long
// expansions): the same pattern and flags in every direction and policy
// wherever it answers, and an answer for nearly every text it may take.
#include "read_decimal_fast.hpp"
#include "ten_powers.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "oracle/oracle_cases.hpp"
#include "oracle/random_numbers.hpp"
#include "tavolix/float_pattern.hpp"

namespace {

using namespace tavolix;

std::vector<FloatFormat> formats_read() {
    std::vector<FloatFormat> formats;
    for (const FloatFormat* f : AllFormats()) formats.push_back(*f);
    for (const FloatFormat* f : MachineLearningFormats()) formats.push_back(*f);
    formats.push_back(*ParseFormat("e5m10,subnormals=no").format);
    formats.push_back(*ParseFormat("e3m2,sign=no").format);
    return formats;
}

TEST(ReadDecimalFast, AgreesWithTheExactReader) {
    auto rng = oracle::EngineFor("ReadDecimalFast");
    for (const FloatFormat& format : formats_read()) {
        std::uint64_t taken = 0, could_take = 0;
        for (std::uint64_t i = 0; i < oracle::CaseCount(); ++i) {
            const oracle::Written w = oracle::RandomDecimal(rng, format);
            const auto number = ParseDecimalNumber(w.text);
            ASSERT_TRUE(number) << oracle::Shown(w);
            // What it takes: exponents it has powers of ten for (others are
            // far out of every range), and not the long exact expansions of
            // ties, whose tails only the exact reader sees to the end.
            const auto last_of_38 = number->exponent + std::max<std::int64_t>(0, std::ssize(number->digits) - 38);
            const bool takes = !number->digits.empty() && number->digits.size() <= 60 &&
                               last_of_38 >= -kTenPower192Limit && last_of_38 <= kTenPower192Limit;
            for (const Rounding direction : oracle::kDirections) {
                for (const Overflow overflow : {Overflow::format, Overflow::saturate}) {
                    RoundingFlags fast_flags, exact_flags;
                    const auto fast = DecimalToFormatFast(format, *number, direction, overflow, &fast_flags);
                    could_take += takes ? 1 : 0;
                    if (!fast) continue;
                    ++taken;
                    const UInt128 exact = DecimalToFormatExact(format, *number, direction, overflow, &exact_flags);
                    ASSERT_TRUE(*fast == exact && fast_flags == exact_flags)
                        << format.name << ' ' << RoundingName(direction) << ' ' << oracle::Shown(w) << "\n  "
                        << FormatHex(format, *fast) << " vs " << FormatHex(format, exact);
                }
            }
        }
        // Declined: texts of more than 38 digits whose first 38 leave the
        // rounding open (the generator draws many right beside ties, and
        // long negative texts for a format without a sign), and about one
        // in 2^60 where the truncated power could carry into the kept bits.
        EXPECT_GE(taken * 100, could_take * 96) << format.name;
    }
}

// Flags add to what the caller's hold, as RoundToFormat's do: on every path,
// the long texts' included.
TEST(ReadDecimalFast, AddsToTheCallersFlags) {
    for (const char* text : {"1.2345678901234567890123456789012345678901", "1.5", "0.1", "1e-5000", "7e4931"}) {
        const auto number = ParseDecimalNumber(text);
        ASSERT_TRUE(number);
        RoundingFlags fast_flags{true, true, false, true}, exact_flags = fast_flags;
        const auto fast =
            DecimalToFormatFast(kBinary128, *number, Rounding::nearest_even, Overflow::format, &fast_flags);
        ASSERT_TRUE(fast) << text;
        DecimalToFormatExact(kBinary128, *number, Rounding::nearest_even, Overflow::format, &exact_flags);
        EXPECT_TRUE(fast_flags == exact_flags) << text;
        EXPECT_TRUE(fast_flags.overflow && fast_flags.underflow && fast_flags.out_of_range) << text;
    }
}

}  // namespace
