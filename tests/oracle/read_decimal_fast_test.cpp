// The 192-bit reader against the exact one, on the hard decimals of the
// oracle tests (edges of every range, ties and their neighbours, long
// expansions): the same pattern and flags in every direction and policy
// wherever it answers, and an answer for nearly every text it may take.
#include "exact/read_decimal_fast.hpp"
#include "exact/read_decimal_exact.hpp"
#include "exact/ten_powers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "oracle/oracle_cases.hpp"
#include "oracle/random_numbers.hpp"
#include "tavolix/exact/read_number.hpp"
#include "tavolix/format/float_pattern.hpp"

namespace {

using namespace tavolix;

std::vector<FloatFormat> formats_read() {
    std::vector<FloatFormat> formats;
    for (const FloatFormat* f : ProcessorFormats()) formats.push_back(*f);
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
                    const auto fast = DecimalToFormatFast(format, *number, {direction, overflow}, &fast_flags);
                    could_take += takes ? 1 : 0;
                    if (!fast) continue;
                    ++taken;
                    const UInt128 exact = DecimalToFormatExact(format, *number, {direction, overflow}, &exact_flags);
                    ASSERT_TRUE(*fast == exact && fast_flags == exact_flags)
                        << format.name << ' ' << RoundingName(direction) << ' ' << oracle::Shown(w) << "\n  "
                        << PatternHex(format, *fast) << " vs " << PatternHex(format, exact);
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
        const auto fast = DecimalToFormatFast(kBinary128, *number, Rounding::nearest_even, &fast_flags);
        ASSERT_TRUE(fast) << text;
        DecimalToFormatExact(kBinary128, *number, Rounding::nearest_even, &exact_flags);
        EXPECT_TRUE(fast_flags == exact_flags) << text;
        EXPECT_TRUE(fast_flags.overflow && fast_flags.underflow && fast_flags.out_of_range) << text;
    }
}

// The whole reader, with its one pass over short texts, against the exact
// reader on the parsed text: texts in every form the grammar has (signs,
// leading zeros, either separator, exponents of any size) and some it does
// not, in every format, direction and policy. The same pattern and flags,
// and the same texts refused.
std::string RandomlyWritten(std::mt19937_64& rng) {
    const auto chance = [&rng](int percent) { return static_cast<int>(rng() % 100) < percent; };
    const auto digits = [&rng](std::size_t count) {
        std::string run;
        for (std::size_t i = 0; i < count; ++i) run += static_cast<char>('0' + rng() % 10);
        return run;
    };
    std::string text = chance(20) ? "-" : chance(10) ? "+" : "";
    text += std::string(rng() % 3, '0') + digits(rng() % 24);
    if (chance(60)) text += (chance(70) ? "." : ",") + digits(rng() % 30);
    if (chance(60)) {
        text += chance(50) ? "e" : "E";
        text += chance(40) ? "-" : chance(20) ? "+" : "";
        text += digits(1 + rng() % 4);
    }
    if (chance(5)) text.insert(rng() % (text.size() + 1), 1, "x.,-+eE "[rng() % 8]);
    return text;
}

TEST(ReadDecimalFast, TheWholeReaderAgreesWithTheExactOne) {
    auto rng = oracle::EngineFor("TheWholeReader");
    const std::uint64_t count = std::max<std::uint64_t>(oracle::CaseCount() / 10, 1000);
    for (const FloatFormat& format : formats_read()) {
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::string text = RandomlyWritten(rng);
            const auto number = ParseDecimalNumber(text);
            for (const Rounding direction : oracle::kDirections) {
                for (const Overflow overflow : {Overflow::format, Overflow::saturate}) {
                    RoundingFlags read_flags, exact_flags;
                    const auto read = ReadDecimal(format, text, {direction, overflow}, &read_flags);
                    ASSERT_EQ(read.has_value(), number.has_value()) << text;
                    if (!number) continue;
                    const UInt128 exact = DecimalToFormatExact(format, *number, {direction, overflow}, &exact_flags);
                    ASSERT_TRUE(*read == exact && read_flags == exact_flags)
                        << format.name << ' ' << RoundingName(direction) << ' ' << text << "\n  "
                        << PatternHex(format, *read) << " vs " << PatternHex(format, exact);
                }
            }
            // The standard library's route: to nearest, no flags asked for.
            const auto nearest = ReadDecimal(format, text, Rounding::nearest_even);
            ASSERT_EQ(nearest.has_value(), number.has_value()) << text;
            if (number) {
                EXPECT_EQ(*nearest, DecimalToFormatExact(format, *number, Rounding::nearest_even, nullptr)) << text;
            }
        }
    }
}

}  // namespace
