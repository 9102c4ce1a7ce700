// A nonnegative dyadic rational of any size, kept exactly: an integer in
// 64-bit limbs times 2^low, where low (a multiple of 64) moves down as
// smaller terms arrive. The sums of a quantisation report (of squares of
// errors and values, of errors in ulps) live in it, and the figures are
// rounded from it once, correctly, at the end. Its size is bounded by the
// exponents of the terms, never by how many were added.
#pragma once

#include <cstdint>
#include <vector>

#include "tavolix/support/uint128.hpp"

namespace tavolix::quantize {

class ExactFixed {
public:
    ExactFixed() = default;
    ExactFixed(UInt128 significand, int exponent) { add(significand, exponent); }

    bool is_zero() const { return limbs_.empty(); }
    void clear() { limbs_.clear(); }
    void assign(UInt128 significand, int exponent);

    // Adds significand * 2^exponent, and other * 2^shift.
    void add(UInt128 significand, int exponent);
    void add(const ExactFixed& other, int shift = 0);
    // Takes away `other`, which must not exceed this.
    void subtract(const ExactFixed& other);
    void multiply(std::uint64_t factor);
    ExactFixed squared() const;

    // -1, 0 or 1 as a is below, equal to or above b.
    friend int Compare(const ExactFixed& a, const ExactFixed& b);

    // floor(log2) of a nonzero value.
    int top_exponent() const;
    const std::vector<std::uint64_t>& limbs() const { return limbs_; }
    int low() const { return low_; }

private:
    void add_words(const std::uint64_t* words, std::size_t count, int exponent);
    void trim();

    std::vector<std::uint64_t> limbs_;  // little-endian, no zero limb on top
    int low_ = 0;                       // the exponent of limbs_[0]'s lowest bit
};

// The value correctly rounded to binary64 (to nearest, ties to even).
double ToBinary64(const ExactFixed& value);
// a / b correctly rounded to binary64; b nonzero.
double QuotientToBinary64(const ExactFixed& a, const ExactFixed& b);
// sqrt(a / n) correctly rounded to binary64; n nonzero.
double SqrtQuotientToBinary64(const ExactFixed& a, std::uint64_t n);

}  // namespace tavolix::quantize
