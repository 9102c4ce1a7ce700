// The working format of the decimal rendering and reader: binary floating
// point with a 64-bit significand, every operation rounded to nearest with
// ties to even -- the x87 extended format, emulated on integers so that every
// compiler and processor gives the same bits.
//
// Only non-negative magnitudes are needed (signs are handled by the callers)
// and no operation here comes near the range limits of the 15-bit exponent,
// so a plain int exponent and no subnormals suffice.
#pragma once

#include <cstdint>

namespace tavolix::ext {

// value = significand * 2^exponent; the significand has its top bit set,
// or is 0 for zero (the exponent of a zero is irrelevant).
struct Ext {
    std::uint64_t significand;
    int exponent;
};

constexpr bool operator==(Ext a, Ext b) { return a.significand == b.significand && a.exponent == b.exponent; }

constexpr bool is_zero(Ext x) { return x.significand == 0; }

// Every operation takes and gives normalised values: the top bit set, or zero.
constexpr bool is_normalised(Ext x) { return is_zero(x) || (x.significand >> 63) != 0; }

// Position of the leading bit: 2^log2(x) <= x < 2^(log2(x)+1). x != 0.
constexpr int log2_floor(Ext x) { return x.exponent + 63; }

Ext from_u64(std::uint64_t n);             // exact
Ext from_double_bits(std::uint64_t bits);  // |double| exactly; finite only
Ext mul(Ext a, Ext b);                     // a*b, rounded
Ext div(Ext a, Ext b);                     // a/b, rounded; b != 0
Ext add(Ext a, Ext b);                     // a+b, rounded
Ext div10(Ext a);                          // a/10, rounded: div(a, 10) without a 128-bit division

// Nearest integer, ties to even. The value must lie below 2^64.
std::uint64_t round_to_integer(Ext x);

// Nearest binary64, ties to even, subnormal results included: the bits of a
// non-negative double. Values beyond the largest double give infinity.
std::uint64_t to_double_bits(Ext x);

}  // namespace tavolix::ext
