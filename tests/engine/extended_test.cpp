#include "legacy/working_format.hpp"

#include <bit>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/working_powers.hpp"
#include "support/ext_printer.hpp"
#include "support/random_cases.hpp"
#include "x87/hardware.hpp"

namespace {

namespace ext = tavolix::ext;
using ext::Ext;

// A little unsigned big integer, enough to derive powers of ten exactly.
struct BigUint {
    std::vector<std::uint32_t> limbs;  // least significant first
    void times(std::uint32_t m) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs) {
            const std::uint64_t v = std::uint64_t{limb} * m + carry;
            limb = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
    }
    int bit_length() const { return static_cast<int>(limbs.size() * 32) - std::countl_zero(limbs.back()); }
    bool bit(int i) const { return i >= 0 && ((limbs[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1) != 0; }
    bool any_below(int i) const {
        for (int k = 0; k < i; ++k)
            if (bit(k)) return true;
        return false;
    }
};

// Nearest 64-bit significand of 10^n, ties to even, from the exact integer.
Ext nearest_power_of_ten(int n) {
    BigUint v{{1}};
    for (int i = 0; i < n; ++i) v.times(10);
    const int len = v.bit_length();
    if (len <= 64) {
        std::uint64_t s = 0;
        for (int i = len - 1; i >= 0; --i) s = (s << 1) | (v.bit(i) ? 1 : 0);
        return {s << (64 - len), len - 64};
    }
    const int cut = len - 64;
    std::uint64_t s = 0;
    for (int i = len - 1; i >= cut; --i) s = (s << 1) | (v.bit(i) ? 1 : 0);
    const bool round = v.bit(cut - 1), sticky = v.any_below(cut - 1);
    if (round && (sticky || (s & 1) != 0)) {
        if (++s == 0) return {std::uint64_t{1} << 63, cut + 1};
    }
    return {s, cut};
}

void expect_same(Ext got, Ext want, const char* what, int k) { EXPECT_EQ(got, want) << what << "[" << k << "]"; }

TEST(PowersOfTen, EveryEntryIsTheNearestWorkingFormatValue) {
    for (int k = 0; k < 32; ++k)
        expect_same(tavolix::powers::P0[static_cast<std::size_t>(k)], nearest_power_of_ten(k), "P0", k);
    for (int k = 1; k < static_cast<int>(tavolix::powers::P1.size()); ++k)
        expect_same(tavolix::powers::P1[static_cast<std::size_t>(k)], nearest_power_of_ten(32 * k), "P1", k);
}

TEST(Extended, ToDoubleRoundsTiesToEvenAndIntoSubnormals) {
    struct Case {
        Ext x;
        std::uint64_t bits;
    } cases[] = {
        {ext::from_u64(1), 0x3FF0000000000000u},
        {{0x8000000000000400u, 0}, 0x43E0000000000000u},      // tie, even stays
        {{0x8000000000000C00u, 0}, 0x43E0000000000002u},      // tie, odd goes up
        {{0x8000000000000401u, 0}, 0x43E0000000000001u},      // just above the tie
        {{0xFFFFFFFFFFFFFC00u, 0}, 0x43F0000000000000u},      // carry into the exponent
        {{0x8000000000000000u, -1137}, 0x0000000000000001u},  // 2^-1074
        {{0x8000000000000000u, -1138}, 0x0000000000000000u},  // half of it: tie to even 0
        {{0xC000000000000000u, -1138}, 0x0000000000000001u},  // 0.75 of it
        {{0xFFFFFFFFFFFFFFFFu, -1086}, 0x0010000000000000u},  // rounds up to the smallest normal
        {{0x8000000000000000u, 961}, 0x7FF0000000000000u},    // 2^1024: beyond the doubles
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tavolix::testing::hex64(ext::to_double_bits(c.x)), tavolix::testing::hex64(c.bits))
            << std::hex << c.x.significand << " " << std::dec << c.x.exponent;
    }
}

Ext random_ext(std::mt19937_64& rng, int spread) {
    const auto s = rng() | (std::uint64_t{1} << 63);
    return {s, static_cast<int>(rng() % static_cast<std::uint64_t>(2 * spread + 1)) - spread - 63};
}

// The division by ten without a 128-bit division must round exactly as the
// general division does.
TEST(Extended, DivisionByTenMatchesGeneralDivision) {
    auto rng = tavolix::testing::seeded_engine();
    const Ext ten = ext::from_u64(10);
    const std::uint64_t n = tavolix::testing::random_case_count();
    for (std::uint64_t i = 0; i < n; ++i) {
        Ext x = random_ext(rng, 100);
        if (i % 3 == 0) x.significand &= ~std::uint64_t{0} << (rng() % 64);  // short significands
        if (i % 7 == 0) x = ext::from_u64(10 * (rng() % 100000) + rng() % 10);
        const Ext want = ext::div(x, ten), got = ext::div10(x);
        ASSERT_EQ(got, want) << ::testing::PrintToString(x);
    }
}

#if TAVOLIX_HAVE_X87
long double as_long_double(Ext x) { return std::ldexp(static_cast<long double>(x.significand), x.exponent); }

Ext from_long_double(long double v) {
    if (v == 0) return {0, 0};
    int e = 0;
    const long double m = std::frexp(v, &e);  // m in [0.5, 1)
    return {static_cast<std::uint64_t>(std::ldexp(m, 64)), e - 64};
}

// Each operation on random operands against the x87 unit itself, whose
// default precision is the 64-bit significand with ties to even.
TEST(Extended, OperationsMatchHardwareExtended) {
    auto rng = tavolix::testing::seeded_engine();
    const std::uint64_t n = tavolix::testing::random_case_count();
    for (std::uint64_t i = 0; i < n; ++i) {
        const Ext a = random_ext(rng, 200);
        Ext b = random_ext(rng, i % 4 == 0 ? 200 : 70);
        if (i % 5 == 0) b.significand &= ~std::uint64_t{0} << (rng() % 64);  // short significands: ties
        const long double la = as_long_double(a), lb = as_long_double(b);
        const Ext p = ext::mul(a, b), q = ext::div(a, b), s = ext::add(a, b);
        const Ext hp = from_long_double(la * lb), hq = from_long_double(la / lb), hs = from_long_double(la + lb);
        ASSERT_EQ(p, hp) << "mul " << i;
        ASSERT_EQ(q, hq) << "div " << i;
        ASSERT_EQ(s, hs) << "add " << i;

        const Ext small{a.significand, -static_cast<int>(rng() % 70) - 1};  // below 2^63
        ASSERT_EQ(ext::round_to_integer(small), static_cast<std::uint64_t>(std::nearbyint(as_long_double(small))))
            << "round " << i;

        // Normal, subnormal and zero results; none beyond the doubles, where
        // the oracle itself would raise overflow.
        const Ext tiny{a.significand, static_cast<int>(rng() % 2160) - 1200};
        ASSERT_EQ(ext::to_double_bits(tiny), std::bit_cast<std::uint64_t>(static_cast<double>(as_long_double(tiny))))
            << "double " << i;
    }
}
#else
TEST(Extended, OperationsMatchHardwareExtended) { GTEST_SKIP() << "no 80-bit long double here"; }
#endif

}  // namespace
