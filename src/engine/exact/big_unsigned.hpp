// Unsigned integers of any size on 32-bit limbs, for the exact conversions
// between decimal and binary. Sizes stay bounded by the callers (the reader's
// numbers reach about 10^17000 times a 12,000-digit significand, the exact
// and error texts values scaled by up to 2^20000 or 10^32000), so the
// schoolbook algorithms are fast enough and simple to check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "exact/limbs.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix {

class BigUnsigned {
public:
    BigUnsigned() = default;
    explicit BigUnsigned(UInt128 n);

    bool is_zero() const { return limbs_.empty(); }
    // The number as 128 bits; only for one of at most 128 bits.
    UInt128 low_128() const;
    int bit_length() const;

    void multiply_add(std::uint32_t factor, std::uint32_t addend);  // this = this * factor + addend
    void multiply_by_power_of_five(int k);
    void multiply_by_power_of_ten(int k);
    void shift_left(int bits);
    void shift_right(int bits);
    void add(const BigUnsigned& other);
    void subtract(const BigUnsigned& other);  // other <= this
    // Divides by a small divisor in place and returns the remainder.
    std::uint32_t divide_small(std::uint32_t divisor);
    // floor(this / divisor) for a quotient below 2^128, by long division on
    // whole limbs (Knuth's algorithm D); this keeps the remainder.
    UInt128 divide_to_128(const BigUnsigned& divisor);

    friend BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b);
    friend int compare(const BigUnsigned& a, const BigUnsigned& b);  // -1, 0 or 1
    friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) { return a.limbs_ == b.limbs_; }

    // Decimal digits, "0" for zero.
    std::string decimal() const;
    // The number's bits below `bits`, as 64-bit words, least significant
    // first, in `size` words (enough for them: size * 64 >= bits).
    std::vector<std::uint64_t> low_words(int bits, std::size_t size) const;
    // The same into `words`, which must hold at least `size` of them.
    void low_words(int bits, std::size_t size, std::uint64_t* words) const;
    // The lowest set bit's place; 0 for zero.
    int trailing_zero_bits() const;

private:
    void trim();
    Limbs limbs_;  // least significant first, no leading zero limb
};

BigUnsigned PowerOfFive(int k);

// The integer a string of decimal digits ('0' to '9' only) writes: nine
// digits to a step, as one multiplication by 10^9 costs what one by 10 does.
BigUnsigned IntegerOfDigits(std::string_view digits);

}  // namespace tavolix
