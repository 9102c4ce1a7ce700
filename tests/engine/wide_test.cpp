#include "support/wide.hpp"

#include <gtest/gtest.h>

#include "support/random_cases.hpp"

namespace {

using tavolix::wide::div_portable;
using tavolix::wide::mul_portable;

#if defined(__SIZEOF_INT128__)
__extension__ using u128 = unsigned __int128;

// The portable forms are what MSVC builds run; check them against the
// compiler's own 128-bit arithmetic, with the operand shapes that matter
// (all ones, powers of two, random) mixed in.
TEST(Wide, PortableFormsAgreeWithNative128) {
    auto rng = tavolix::testing::seeded_engine();
    const std::uint64_t n = tavolix::testing::random_case_count(200'000);
    for (std::uint64_t i = 0; i < n; ++i) {
        std::uint64_t a = rng(), b = rng();
        if (i % 7 == 0) a = ~std::uint64_t{0} >> (i % 64);
        if (i % 11 == 0) b = std::uint64_t{1} << (i % 64);
        const u128 p = static_cast<u128>(a) * b;
        const auto got = mul_portable(a, b);
        ASSERT_EQ(got.hi, static_cast<std::uint64_t>(p >> 64));
        ASSERT_EQ(got.lo, static_cast<std::uint64_t>(p));

        const std::uint64_t d = b | (std::uint64_t{1} << 63);  // normalised divisor
        const std::uint64_t hi = a % d;                        // keeps the quotient in 64 bits
        const std::uint64_t lo = rng();
        const u128 num = (static_cast<u128>(hi) << 64) | lo;
        const auto q = div_portable(hi, lo, d);
        ASSERT_EQ(q.quotient, static_cast<std::uint64_t>(num / d)) << a << ' ' << d;
        ASSERT_EQ(q.remainder, static_cast<std::uint64_t>(num % d));
    }
}
#endif

TEST(Wide, PortableEdgeCases) {
    const std::uint64_t max = ~std::uint64_t{0};
    const auto p = mul_portable(max, max);  // (2^64-1)^2 = 2^128 - 2^65 + 1
    EXPECT_EQ(p.hi, max - 1);
    EXPECT_EQ(p.lo, 1u);
    const auto q = div_portable(max - 1, max, max);  // largest quotient
    EXPECT_EQ(q.quotient, max);
    EXPECT_EQ(q.remainder, max - 1);
}

}  // namespace
