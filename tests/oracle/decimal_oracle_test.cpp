// Decimal texts read into every format in every direction, against GNU MPFR.
#include <gtest/gtest.h>

#include "oracle/reading_cases.hpp"
#include "tavolix/exact/read_number.hpp"

namespace {

using tavolix::FloatFormat;
using tavolix::Rounding;
using tavolix::UInt128;
namespace oracle = tavolix::oracle;

// The reference itself, on values whose patterns are known by heart.
TEST(MpfrReference, KnownPatterns) {
    const oracle::KnownReading cases[] = {
        {&tavolix::kBinary64, "1e-1", Rounding::nearest_even, 0x3FB999999999999Au},
        {&tavolix::kBinary64, "1e-1", Rounding::down, 0x3FB9999999999999u},
        {&tavolix::kBinary64, "-1e-1", Rounding::toward_zero, 0xBFB9999999999999u},
        {&tavolix::kBinary64, "5e-324", Rounding::nearest_even, 0x0000000000000001u},
        {&tavolix::kBinary64, "2e-324", Rounding::nearest_even, 0x0000000000000000u},
        {&tavolix::kBinary64, "-2e-324", Rounding::down, 0x8000000000000001u},
        {&tavolix::kBinary64, "1e400", Rounding::toward_zero, 0x7FEFFFFFFFFFFFFFu},
        {&tavolix::kBinary64, "-1e400", Rounding::up, 0xFFEFFFFFFFFFFFFFu},
        {&tavolix::kBinary64, "-1e400", Rounding::down, 0xFFF0000000000000u},
        {&tavolix::kBinary32, "16777217", Rounding::nearest_even, 0x4B800000u},  // tie: even
        {&tavolix::kBinary32, "16777217", Rounding::nearest_away, 0x4B800001u},  // tie: away
        {&tavolix::kBinary32, "-16777217", Rounding::nearest_away, 0xCB800001u},
        {&tavolix::kBinary32, "16777219", Rounding::nearest_even, 0x4B800002u},  // tie: up to even
        {&tavolix::kBinary16, "65504", Rounding::nearest_even, 0x7BFFu},
        {&tavolix::kBinary16, "65519", Rounding::nearest_even, 0x7BFFu},
        {&tavolix::kBinary16, "65520", Rounding::nearest_even, 0x7C00u},  // the midpoint to 2^16
        {&tavolix::kBinary16, "65520", Rounding::nearest_away, 0x7C00u},
        {&tavolix::kBinary16, "65520", Rounding::toward_zero, 0x7BFFu},
        {&tavolix::kBinary16, "2980232238769531250e-26", Rounding::nearest_even, 0x0000u},  // 2^-25: tie with 0
        {&tavolix::kBinary16, "2980232238769531250e-26", Rounding::nearest_away, 0x0001u},
        {&tavolix::kBinary16, "2980232238769531251e-26", Rounding::nearest_even, 0x0001u},
        {&tavolix::kBinary16, "-1e-30", Rounding::up, 0x8000u},
        {&tavolix::kBfloat16, "1", Rounding::nearest_even, 0x3F80u},
        {&tavolix::kBfloat16, "257", Rounding::nearest_even, 0x4380u},  // tie: even
        {&tavolix::kBfloat16, "257", Rounding::nearest_away, 0x4381u},
        {&tavolix::kX87, "1", Rounding::nearest_even, UInt128{0x3FFF, 0x8000000000000000u}},
        {&tavolix::kX87, "36e-4952", Rounding::nearest_even, UInt128{0, 0x0000000000000001u}},  // 2^-16445
        {&tavolix::kX87, "-1e5000", Rounding::toward_zero, UInt128{0xFFFE, 0xFFFFFFFFFFFFFFFFu}},
        {&tavolix::kBinary128, "1", Rounding::nearest_even, UInt128{0x3FFF000000000000u, 0}},
        {&tavolix::kBinary128, "1e-1", Rounding::nearest_even, UInt128{0x3FFB999999999999u, 0x999999999999999Au}},
        {&tavolix::kBinary128, "1e-1", Rounding::toward_zero, UInt128{0x3FFB999999999999u, 0x9999999999999999u}},
    };
    oracle::ExpectKnownReadings(cases, 10);
}

class DecimalAgainstMpfr : public ::testing::TestWithParam<const FloatFormat*> {};

TEST_P(DecimalAgainstMpfr, RandomTextsInEveryDirection) {
    const FloatFormat& format = *GetParam();
    oracle::ReadRandomTextsAgainstMpfr(
        format, "decimal", 10, oracle::RandomDecimal, tavolix::ParseDecimalNumber,
        [&](const tavolix::DecimalNumber& number, const std::string& text, Rounding direction) {
            const UInt128 got = tavolix::DecimalToFormat(format, number, direction);
            // The reader that takes the standard library's route where it can
            // (binary32 and binary64 to nearest) must give the same.
            if (direction == Rounding::nearest_even || format.width == 32 || format.width == 64) {
                EXPECT_EQ(tavolix::ReadDecimal(format, text, direction), got) << text;
            }
            return got;
        });
}

INSTANTIATE_TEST_SUITE_P(Formats, DecimalAgainstMpfr, ::testing::ValuesIn(tavolix::ProcessorFormats()),
                         oracle::FormatTestName);

}  // namespace
