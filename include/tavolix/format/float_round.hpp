// Rounding exact values into a format, in each of the five directions and
// under either overflow policy, and what follows from it: conversion between
// formats and the neighbours of a pattern.
#pragma once

#include <optional>

#include "tavolix/format/conversion_policy.hpp"
#include "tavolix/format/float_pattern.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

// What a rounding met, as IEEE 754's flags name it: the rounded value
// (with the exponent unbounded) beyond the largest finite one; a nonzero
// result below the smallest normal, or none at all (a zero, or the smallest
// value of a format without zero); a result that is not the value itself;
// a value the format has no counterpart for (a negative one without a sign,
// zero without a zero, an infinity without infinities), which the overflow
// policy decides as it decides an overflow.
struct RoundingFlags {
    bool overflow = false;
    bool underflow = false;
    bool inexact = false;
    bool out_of_range = false;
    friend bool operator==(const RoundingFlags&, const RoundingFlags&) = default;
};

// The pattern of (-1)^negative * (significand + s) * 2^exponent rounded in
// `direction`, where s is 0 when `sticky` is false and lies strictly between
// 0 and 1 when it is true (digits dropped below the significand). With
// `sticky`, the significand must carry at least two bits below the format's
// precision (precision() + 2 significant bits), so that the bits kept decide
// every rounding. Ties to even go to the even code (for a format without
// fraction bits, the even exponent).
//
// Beyond the largest finite value, where the direction rounds away from it,
// the overflow policy decides (Overflow). Underflow gives subnormals, zero
// or the smallest subnormal; a format without zero gives its smallest
// value. A zero keeps its sign where the format has a negative zero. In a
// format without a sign, a negative value that does not round to zero is
// out of range as an overflow is: NaN under the format's policy where the
// format has one, else (and saturated) the lowest value. A zero in a format
// without zero is treated alike.
TAVOLIX_API UInt128 RoundToFormat(const FloatFormat& format, bool negative, UInt128 significand, int exponent,
                                  bool sticky, ConversionPolicy policy, RoundingFlags* flags = nullptr);

// The pattern of `bits` in another format: exact when the value fits, else
// rounded in `direction`. A NaN keeps the payload bits that fit (the top
// ones) and becomes quiet, or becomes the NaN of a format with one; x87
// encodings that name no value become the default NaN, as the processor's
// invalid-operand response does. An infinity becomes the target's, or what
// an overflow becomes there. Nothing when the target has no code for the
// result: a NaN into a format without NaN.
TAVOLIX_API std::optional<UInt128> ConvertFormat(const FloatFormat& from, UInt128 bits, const FloatFormat& to,
                                                 ConversionPolicy policy, RoundingFlags* flags = nullptr);

// The next pattern up and down in the order of values: from either zero to
// the smallest value; infinities and NaNs stay where nothing lies beyond, and
// so does the largest finite value of a format without infinity. x87
// encodings that name no value have no neighbours and are returned as they
// are; a pseudo-denormal steps from the value it holds.
TAVOLIX_API UInt128 NextUp(const FloatFormat& format, UInt128 bits);
TAVOLIX_API UInt128 NextDown(const FloatFormat& format, UInt128 bits);

// One unit in the last place of a finite value: a power of two.
TAVOLIX_API ExactBinary UnitInLastPlace(const FloatFormat& format, UInt128 bits);

}  // namespace tavolix
