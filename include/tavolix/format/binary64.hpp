// The facts of the IEEE 754 binary64 format, in one place: its fields, the
// order of its patterns and the texts of the values that are not numbers.
// (Neighbours and ulps of any format are in float_round.hpp.)
// Everything works on the 64-bit pattern, so nothing here rounds or raises a
// floating-point exception.
#pragma once

#include <bit>
#include <cstdint>

#include "tavolix/format/formats.hpp"
#include "tavolix/format/special_texts.hpp"

namespace tavolix::binary64 {

inline constexpr int kFractionBits = 52;
inline constexpr int kBias = 1023;
inline constexpr int kMaxBiased = 0x7FF;  // the exponent of infinities and NaNs

inline constexpr int kPrecision = kFractionBits + 1;  // significant bits, the hidden one included
// The exponents of the least and the greatest normal binade, and of the
// smallest subnormal, 2^-1074, the unit of the lowest binade's fraction.
inline constexpr int kMinExponent = 1 - kBias;
inline constexpr int kMaxExponent = kMaxBiased - 1 - kBias;
inline constexpr int kLeastExponent = kMinExponent - kFractionBits;

inline constexpr std::uint64_t kSignMask = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kExponentMask = std::uint64_t{kMaxBiased} << kFractionBits;
inline constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;
inline constexpr std::uint64_t kFractionMask = kHiddenBit - 1;
inline constexpr std::uint64_t kQuietBit = kHiddenBit >> 1;
inline constexpr std::uint64_t kInfinity = kExponentMask;  // +infinity

constexpr std::uint64_t bits_of(double value) { return std::bit_cast<std::uint64_t>(value); }
constexpr double value_of(std::uint64_t bits) { return std::bit_cast<double>(bits); }

constexpr bool is_negative(std::uint64_t bits) { return (bits & kSignMask) != 0; }
constexpr int biased_exponent(std::uint64_t bits) { return static_cast<int>((bits & kExponentMask) >> kFractionBits); }
constexpr std::uint64_t fraction(std::uint64_t bits) { return bits & kFractionMask; }
constexpr std::uint64_t magnitude(std::uint64_t bits) { return bits & ~kSignMask; }

constexpr bool is_finite(std::uint64_t bits) { return (bits & kExponentMask) != kExponentMask; }
constexpr bool is_nan(std::uint64_t bits) { return magnitude(bits) > kInfinity; }
constexpr bool is_infinity(std::uint64_t bits) { return magnitude(bits) == kInfinity; }

constexpr std::uint64_t infinity(bool negative) { return negative ? kInfinity | kSignMask : kInfinity; }

// "INF", "-INF" or "NAN"; only for a pattern that is not finite.
constexpr const char* special_text(std::uint64_t bits) {
    if (is_nan(bits)) return kNaNText;
    return is_negative(bits) ? kNegativeInfinityText : kInfinityText;
}

// Patterns in the order of their values as integers, both zeros at 0, so
// that a difference of two counts the doubles between them.
constexpr std::int64_t ordinal(std::uint64_t bits) {
    const auto m = static_cast<std::int64_t>(magnitude(bits));
    return is_negative(bits) ? -m : m;
}

// The same format as its descriptor says.
static_assert(kFractionBits == kBinary64.fraction_bits && kBias == kBinary64.bias() &&
              kMaxBiased == kBinary64.max_biased() && kPrecision == kBinary64.precision() &&
              kMinExponent == kBinary64.min_exponent() && kMaxExponent == kBinary64.max_exponent());

}  // namespace tavolix::binary64
