// Hexadecimal floating literals read into every format in every direction,
// against GNU MPFR.
#include <gtest/gtest.h>

#include "oracle/reading_cases.hpp"
#include "tavolix/exact/read_number.hpp"

namespace {

using tavolix::FloatFormat;
using tavolix::Rounding;
using tavolix::UInt128;
namespace oracle = tavolix::oracle;

TEST(MpfrReference, KnownHexFloatPatterns) {
    const oracle::KnownReading cases[] = {
        {&tavolix::kBinary64, "0x1p0", Rounding::nearest_even, 0x3FF0000000000000u},
        {&tavolix::kBinary64, "-0x1p-1074", Rounding::nearest_even, 0x8000000000000001u},
        {&tavolix::kBinary64, "0x1p-1075", Rounding::nearest_even, 0x0000000000000000u},  // tie with zero
        {&tavolix::kBinary64, "0x1p-1075", Rounding::nearest_away, 0x0000000000000001u},
        {&tavolix::kBinary64, "0x3p-1075", Rounding::nearest_even, 0x0000000000000002u},  // tie: even
        {&tavolix::kBinary64, "0x3p-1075", Rounding::nearest_away, 0x0000000000000002u},
        {&tavolix::kBinary64, "0x5p-1075", Rounding::nearest_even, 0x0000000000000002u},
        {&tavolix::kBinary64, "0x5p-1075", Rounding::nearest_away, 0x0000000000000003u},
        // The case that a C library was seen to round wrongly upwards.
        {&tavolix::kBinary64, "0x84ec4996848044p-1079", Rounding::up, 0x000427624CB42403u},
        {&tavolix::kBinary64, "0x1fffffffffffffp971", Rounding::nearest_even, 0x7FEFFFFFFFFFFFFFu},
        {&tavolix::kBinary64, "0x3fffffffffffffp970", Rounding::nearest_even, 0x7FF0000000000000u},  // max + half ulp
        {&tavolix::kBinary64, "0x3fffffffffffffp970", Rounding::down, 0x7FEFFFFFFFFFFFFFu},
        {&tavolix::kBinary32, "0x1.000001p0", Rounding::nearest_even, 0x3F800000u},
        {&tavolix::kBinary32, "0x1.000001p0", Rounding::nearest_away, 0x3F800001u},
        {&tavolix::kBinary32, "-0x1.000001p0", Rounding::down, 0xBF800001u},
        {&tavolix::kBinary16, "0x1.ffcp15", Rounding::nearest_even, 0x7BFFu},
        {&tavolix::kBinary16, "0x1.ffep15", Rounding::nearest_even, 0x7C00u},
        {&tavolix::kX87, "0x1p-16445", Rounding::nearest_even, UInt128{0, 1}},
        {&tavolix::kBinary128, "0x1p-16494", Rounding::nearest_even, UInt128{0, 1}},
        {&tavolix::kBinary128, "0x1p-16495", Rounding::up, UInt128{0, 1}},
    };
    oracle::ExpectKnownReadings(cases, 16);
}

class HexFloatAgainstMpfr : public ::testing::TestWithParam<const FloatFormat*> {};

TEST_P(HexFloatAgainstMpfr, RandomTextsInEveryDirection) {
    const FloatFormat& format = *GetParam();
    oracle::ReadRandomTextsAgainstMpfr(
        format, "hex-float", 16, oracle::RandomHexFloat, tavolix::ParseHexFloat,
        [&](const tavolix::HexFloatNumber& number, const std::string&, Rounding direction) {
            return tavolix::HexFloatToFormat(format, number, direction);
        });
}

INSTANTIATE_TEST_SUITE_P(Formats, HexFloatAgainstMpfr, ::testing::ValuesIn(tavolix::ProcessorFormats()),
                         oracle::FormatTestName);

}  // namespace
