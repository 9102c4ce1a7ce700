// The 192-bit powers of ten against GMP's exact integers: for every k they
// cover, M * 2^b <= 10^k < (M + 3) * 2^b, with equality where they are exact.
#include "ten_powers.hpp"

#include <gmp.h>
#include <gtest/gtest.h>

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

}  // namespace
