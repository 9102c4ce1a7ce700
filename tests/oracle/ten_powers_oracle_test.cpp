// The 192-bit powers of ten against GMP's exact integers: for every k they
// cover, M * 2^b <= 10^k < (M + 3) * 2^b, with equality where they are exact.
// And the decimal texts of big integers against GMP's.
#include "exact/ten_powers.hpp"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <type_traits>

#include "exact/big_unsigned.hpp"

namespace {

using namespace tavolix;

struct Z {
    mpz_t v;
    Z() { mpz_init(v); }
    ~Z() { mpz_clear(v); }
    Z(const Z&) = delete;
    Z& operator=(const Z&) = delete;
};

// x * 2^twos * 10^tens, all exponents at least 0.
void scale(mpz_t x, unsigned long twos, unsigned long tens) {
    Z ten;
    mpz_ui_pow_ui(ten.v, 10, tens);
    mpz_mul(x, x, ten.v);
    mpz_mul_2exp(x, x, twos);
}

TEST(TenPowers, BracketEveryPowerOfTenTheyCover) {
    for (int k = -kTenPower192Limit; k <= kTenPower192Limit; ++k) {
        const TenPower192 p = TenPowerTo192Bits(k);
        ASSERT_NE(p.significand[2] >> 63, 0u) << k;
        Z low, high, exact;
        mpz_import(low.v, 3, -1, sizeof(std::uint64_t), 0, 0, p.significand.data());
        mpz_add_ui(high.v, low.v, 3);
        mpz_set_ui(exact.v, 1);
        // Both sides times 2^max(-b, 0) * 10^max(-k, 0): integers.
        const auto b = p.binary_exponent;
        const unsigned long twos_left = b > 0 ? static_cast<unsigned long>(b) : 0;
        const unsigned long twos_right = b < 0 ? static_cast<unsigned long>(-b) : 0;
        const unsigned long tens_left = k < 0 ? static_cast<unsigned long>(-k) : 0;
        const unsigned long tens_right = k > 0 ? static_cast<unsigned long>(k) : 0;
        scale(low.v, twos_left, tens_left);
        scale(high.v, twos_left, tens_left);
        scale(exact.v, twos_right, tens_right);
        if (p.exact) {
            EXPECT_EQ(mpz_cmp(low.v, exact.v), 0) << k;
        } else {
            EXPECT_LE(mpz_cmp(low.v, exact.v), 0) << k;
            EXPECT_GT(mpz_cmp(high.v, exact.v), 0) << k;
        }
    }
}

// The shortest writers' powers, rounded up to 128 and to 64 bits: C with
// C * 2^b >= 10^k > (C - 1) * 2^b, b = FloorLog2Pow10(k) - 127 (- 63), and
// C * 2^b = 10^k exactly where 10^k fits.
template <class Power>
void ExpectRoundedUp(int k, Power power, int bits) {
    Z c, below, exact;
    if constexpr (std::is_same_v<Power, UInt128>) {
        const std::uint64_t words[2] = {power.lo, power.hi};
        mpz_import(c.v, 2, -1, sizeof(std::uint64_t), 0, 0, words);
    } else {
        mpz_import(c.v, 1, -1, sizeof(std::uint64_t), 0, 0, &power);
    }
    ASSERT_EQ(mpz_sizeinbase(c.v, 2), static_cast<std::size_t>(bits)) << k;
    mpz_sub_ui(below.v, c.v, 1);
    mpz_set_ui(exact.v, 1);
    const int b = FloorLog2Pow10(k) - (bits - 1);
    const unsigned long twos_left = b > 0 ? static_cast<unsigned long>(b) : 0;
    const unsigned long twos_right = b < 0 ? static_cast<unsigned long>(-b) : 0;
    const unsigned long tens_left = k < 0 ? static_cast<unsigned long>(-k) : 0;
    const unsigned long tens_right = k > 0 ? static_cast<unsigned long>(k) : 0;
    scale(c.v, twos_left, tens_left);
    scale(below.v, twos_left, tens_left);
    scale(exact.v, twos_right, tens_right);
    EXPECT_GE(mpz_cmp(c.v, exact.v), 0) << k;
    EXPECT_LT(mpz_cmp(below.v, exact.v), 0) << k;
    const bool fits = k >= 0 && k <= (bits == 128 ? 55 : 27);
    EXPECT_EQ(mpz_cmp(c.v, exact.v) == 0, fits) << k;
}

TEST(TenPowers, RoundedUpForTheShortestWriters) {
    for (int k = kLeastTenPower128; k <= kMostTenPower128; ++k) ExpectRoundedUp(k, TenPowerRoundedUp128(k), 128);
    for (int k = kLeastTenPower64; k <= kMostTenPower64; ++k) ExpectRoundedUp(k, TenPowerRoundedUp64(k), 64);
}

}  // namespace

// Big integers written in decimal, nineteen digits to a division by a
// reciprocal, against GMP's conversion: sizes from one word to beyond the
// largest exact text (a binary128 subnormal's value scaled to an integer),
// and the numbers next to powers of ten, where a digit run of nines or zeros
// tests every carry of the division.
TEST(BigUnsignedDecimal, EqualsGmpText) {
    std::mt19937_64 rng(19);
    const auto check = [](const BigUnsigned& n, const Z& z) {
        std::string expected(mpz_sizeinbase(z.v, 10) + 2, '\0');
        mpz_get_str(expected.data(), 10, z.v);
        expected.resize(std::strlen(expected.c_str()));
        ASSERT_EQ(n.decimal(), expected);
    };
    for (const int bits : {1, 63, 64, 65, 127, 128, 129, 1000, 4096, 20000, 60000}) {
        for (int round = 0; round < 3; ++round) {
            std::string digits(static_cast<std::size_t>(bits * 0.30103) + 1, '0');
            for (char& c : digits) c = static_cast<char>('0' + rng() % 10);
            digits[0] = static_cast<char>('1' + rng() % 9);
            Z z;
            mpz_set_str(z.v, digits.c_str(), 10);
            check(IntegerOfDigits(digits), z);
        }
        // 10^d - 1 and 10^d + 1 around the same size.
        const auto d = static_cast<unsigned long>(bits * 0.30103) + 1;
        Z power;
        mpz_ui_pow_ui(power.v, 10, d);
        BigUnsigned n = IntegerOfDigits("1" + std::string(d, '0'));
        Z below, above;
        mpz_sub_ui(below.v, power.v, 1);
        mpz_add_ui(above.v, power.v, 1);
        check(IntegerOfDigits(std::string(d, '9')), below);
        check(IntegerOfDigits("1" + std::string(d - 1, '0') + "1"), above);
        check(n, power);
    }
}
