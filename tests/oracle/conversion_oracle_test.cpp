// Patterns of every format converted into every format in every direction:
// values against GNU MPFR; infinities, NaN payloads and the x87 encodings
// without a value against the rules of the conversion.
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "oracle/mpfr_reference.hpp"
#include "oracle/oracle_cases.hpp"
#include "oracle/random_numbers.hpp"
#include "tavolix/format/float_round.hpp"

namespace {

using tavolix::FloatFormat;
using tavolix::Rounding;
using tavolix::UInt128;
namespace oracle = tavolix::oracle;

// The reference's rules for what is not a number, on patterns worked out by hand.
TEST(ConversionReference, SpecialPatterns) {
    struct Case {
        const FloatFormat* from;
        UInt128 bits;
        const FloatFormat* to;
        UInt128 want;
    };
    const Case cases[] = {
        // A signalling NaN becomes quiet; the payload's top bits stay.
        {&tavolix::kBinary64, 0x7FF4000000000001u, &tavolix::kBinary32, 0x7FE00000u},
        {&tavolix::kBinary64, 0xFFF0000020000000u, &tavolix::kBinary32, 0xFFC00001u},
        {&tavolix::kBinary32, 0x7F800001u, &tavolix::kBinary64, 0x7FF8000020000000u},
        {&tavolix::kBinary32, 0xFFA00000u, &tavolix::kBinary16, 0xFF00u},
        {&tavolix::kBinary32, 0x7FC00001u, &tavolix::kBfloat16, 0x7FC0u},
        {&tavolix::kBinary16, 0x7D01u, &tavolix::kX87, UInt128{0x7FFF, 0xE020000000000000u}},
        {&tavolix::kX87, UInt128{0xFFFF, 0xC000000000000001u}, &tavolix::kBinary128,
         UInt128{0xFFFF800000000000u, 0x0002000000000000u}},
        // Infinities keep their sign.
        {&tavolix::kBinary16, 0xFC00u, &tavolix::kBinary128, UInt128{0xFFFF000000000000u, 0}},
        {&tavolix::kX87, UInt128{0x7FFF, 0x8000000000000000u}, &tavolix::kBfloat16, 0x7F80u},
        // The x87 encodings without a value give the default NaN.
        {&tavolix::kX87, UInt128{0x7FFF, 0}, &tavolix::kBinary64, 0xFFF8000000000000u},            // pseudo-infinity
        {&tavolix::kX87, UInt128{0x7FFF, 0x4000000000000000u}, &tavolix::kBinary32, 0xFFC00000u},  // pseudo-NaN
        {&tavolix::kX87, UInt128{0x3FFF, 0x4000000000000000u}, &tavolix::kX87,
         UInt128{0xFFFF, 0xC000000000000000u}},  // unnormal
        // A pseudo-denormal holds the value its fields say: 2^-16382.
        {&tavolix::kX87, UInt128{0, 0x8000000000000000u}, &tavolix::kX87, UInt128{1, 0x8000000000000000u}},
        {&tavolix::kX87, UInt128{0, 0x8000000000000000u}, &tavolix::kBinary128, UInt128{0x0001000000000000u, 0}},
    };
    for (const Case& c : cases) {
        for (const Rounding direction : oracle::kDirections) {
            EXPECT_EQ(oracle::ConvertByReference(*c.from, c.bits, *c.to, direction), c.want)
                << c.from->name << " " << oracle::Hex(*c.from, c.bits) << " to " << c.to->name;
        }
    }
}

using Pair = std::tuple<const FloatFormat*, const FloatFormat*>;

class ConversionAgainstMpfr : public ::testing::TestWithParam<Pair> {};

TEST_P(ConversionAgainstMpfr, RandomPatternsInEveryDirection) {
    const FloatFormat& from = *std::get<0>(GetParam());
    const FloatFormat& to = *std::get<1>(GetParam());
    const std::string what = std::string(from.name) + " to " + to.name;
    auto rng = oracle::EngineFor("conversion " + what);
    oracle::Tally tally(what + " conversions");
    const std::uint64_t count = oracle::CaseCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        const UInt128 bits = oracle::RandomPattern(rng, from, to);
        for (const Rounding direction : oracle::kDirections) {
            const UInt128 got = *tavolix::ConvertFormat(from, bits, to, direction);
            const UInt128 want = oracle::ConvertByReference(from, bits, to, direction);
            if (!tally.compare(to, direction, want, got, [&] { return what + " " + oracle::Hex(from, bits); })) return;
        }
    }
}

std::vector<Pair> AllPairs() {
    std::vector<Pair> pairs;
    for (const FloatFormat* from : tavolix::ProcessorFormats())
        for (const FloatFormat* to : tavolix::ProcessorFormats()) pairs.emplace_back(from, to);
    return pairs;
}

INSTANTIATE_TEST_SUITE_P(Formats, ConversionAgainstMpfr, ::testing::ValuesIn(AllPairs()),
                         [](const ::testing::TestParamInfo<Pair>& info) {
                             return std::string(std::get<0>(info.param)->name) + "_to_" + std::get<1>(info.param)->name;
                         });

}  // namespace
