#include "tavolix/legacy/encode.hpp"

#include <bit>
#include <cmath>

#include <gtest/gtest.h>

#include "support/random_cases.hpp"

namespace {

using tavolix::EncodeIEEE;
using tavolix::ImageBits;

std::uint64_t encoded(double v, bool negative = false, bool overflow = false) {
    tavolix::TDECReading reading;
    reading.value = v;
    reading.negative = negative;
    reading.overflow = overflow;
    reading.invalid = false;
    return ImageBits(EncodeIEEE(reading));
}

TEST(EncodeIEEE, WorkedValues) {
    struct Case {
        double value;
        std::uint64_t bits;
    } cases[] = {
        {1, 0x3FF0000000000000u},
        {-1, 0xBFF0000000000000u},
        {0.5, 0x3FE0000000000000u},
        {-2.5, 0xC004000000000000u},
        {10, 0x4024000000000000u},
        {1024, 0x4090000000000000u},
        {123456789, 0x419D6F3454000000u},
        {0.1, 0x3FB999999999999Au},
        {0x1p-1022, 0x0010000000000000u},
        {0x0.fffffffffffffp-1022, 0x000FFFFFFFFFFFFFu},
        {0x1p-1023, 0x0008000000000000u},
        {0x1p-1074, 0x0000000000000001u},
        {0x1p1023, 0x7FE0000000000000u},
        {0x1.8p1023, 0x7FE8000000000000u},
        {1e308, 0x7FE1CCF385EBC8A0u},
        {-1.7e308, 0xFFEE42D130773B76u},
        {0x1.fffffffffffffp1023, 0x7FEFFFFFFFFFFFFFu},
        {0.0, 0x0000000000000000u},
        {-0.0, 0x8000000000000000u},  // the sign of zero is kept
    };
    for (const auto& c : cases) EXPECT_EQ(encoded(c.value), c.bits) << c.value;
}

TEST(EncodeIEEE, OverflowGivesTheInfinityOfTheReadersSign) {
    EXPECT_EQ(encoded(0.0, false, true), 0x7FF0000000000000u);
    EXPECT_EQ(encoded(0.0, true, true), 0xFFF0000000000000u);
    EXPECT_EQ(encoded(1.0, true, true), 0xFFF0000000000000u);  // the value plays no part
}

// Halve or double into [1, 2), drop the hidden bit, then peel the fraction
// off four and eight bits at a time, every step in doubles.
std::uint64_t stepwise_bits(double value) {
    if (value == 0) return std::signbit(value) ? 0x8000000000000000u : 0;
    const bool sign = value < 0;
    double x = std::fabs(value);
    int e = 1023;
    while (x >= 2 && e < 2046) {
        x /= 2;
        ++e;
    }
    while (x < 1 && e > 1) {
        x *= 2;
        --e;
    }
    if (x >= 1) {
        x -= 1;
    } else {
        e = 0;
    }
    std::uint64_t bits = (sign ? 1ull << 63 : 0) | (static_cast<std::uint64_t>(e) << 52);
    x *= 16;
    auto t = static_cast<std::uint64_t>(x);
    bits |= t << 48;
    x -= static_cast<double>(t);
    for (int shift = 40; shift >= 0; shift -= 8) {
        x *= 256;
        t = static_cast<std::uint64_t>(x);
        bits |= t << shift;
        x -= static_cast<double>(t);
    }
    return bits;
}

TEST(EncodeIEEE, AgreesWithTheStepwiseMethodAndRoundTrips) {
    auto rng = tavolix::testing::seeded_engine();
    const std::uint64_t n = tavolix::testing::random_case_count(200'000);
    for (std::uint64_t i = 0; i < n; ++i) {
        std::uint64_t bits = rng();
        if (i % 8 == 0) bits &= 0x800FFFFFFFFFFFFFu;
        if (((bits >> 52) & 0x7FF) == 0x7FF) continue;
        const double v = std::bit_cast<double>(bits);
        ASSERT_EQ(encoded(v, v < 0), bits);
        ASSERT_EQ(stepwise_bits(v), bits);
    }
}

}  // namespace
