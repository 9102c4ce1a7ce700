// Exact arithmetic on the numbers of a block (blocks.hpp): products and sums
// of dyadic rationals with IEEE 754's answers for infinities and NaN, and the
// values of the codes that blocks store. Every significand a block's
// arithmetic meets is short (binary16 d times a sub-scale times a code stays
// within 30 bits, two such terms within 60 bits of each other), so the
// operations work on 64-bit significands and say so by assertion.
#pragma once

#include <bit>
#include <cstdint>

#include "support/assert.hpp"
#include "support/wide.hpp"
#include "tavolix/buffer/blocks.hpp"

namespace tavolix::blocks {

// (-1)^negative * significand * 2^exponent in lowest terms.
inline ExactBinary Lowest(bool negative, UInt128 significand, int exponent) {
    if (significand.is_zero()) return {negative, {}, 0};
    const int zeros = significand.lo != 0 ? std::countr_zero(significand.lo) : 64 + std::countr_zero(significand.hi);
    return {negative, significand >> zeros, exponent + zeros};
}

inline BlockNumber Number(bool negative, std::uint64_t significand, int exponent) {
    return {BlockNumberKind::number, Lowest(negative, UInt128{significand}, exponent)};
}
inline BlockNumber Integer(std::int64_t n, int exponent = 0) {
    const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    return Number(n < 0, magnitude, exponent);
}
inline BlockNumber Infinity(bool negative) { return {BlockNumberKind::infinity, {negative, {}, 0}}; }
inline BlockNumber NotANumber() { return {BlockNumberKind::nan, {}}; }
inline BlockNumber PositiveZero() { return {}; }

inline BlockNumber Negated(BlockNumber a) {
    if (a.kind != BlockNumberKind::nan) a.value.negative = !a.value.negative;
    return a;
}

inline bool IsZero(const BlockNumber& a) { return a.kind == BlockNumberKind::number && a.value.significand.is_zero(); }

// a * b: NaN from a NaN or from an infinity times zero; the sign of a zero
// or an infinity is the exclusive or of the signs, as IEEE 754 has it.
inline BlockNumber Multiply(const BlockNumber& a, const BlockNumber& b) {
    if (a.kind == BlockNumberKind::nan || b.kind == BlockNumberKind::nan) return NotANumber();
    const bool negative = a.value.negative != b.value.negative;
    if (a.kind == BlockNumberKind::infinity || b.kind == BlockNumberKind::infinity)
        return IsZero(a) || IsZero(b) ? NotANumber() : Infinity(negative);
    TAVOLIX_ASSERT(a.value.significand.hi == 0 && b.value.significand.hi == 0);
    const UInt128 product = wide::mul(a.value.significand.lo, b.value.significand.lo);
    // Odd times odd is odd: the product of two numbers in lowest terms is in
    // lowest terms, but for zero.
    if (product.is_zero()) return {BlockNumberKind::number, {negative, {}, 0}};
    return {BlockNumberKind::number, {negative, product, a.value.exponent + b.value.exponent}};
}

// a + b: NaN from a NaN or from infinities of both signs; an exact zero sum
// of nonzero numbers, and +0 + -0, are +0 (IEEE 754 rounding to nearest).
inline BlockNumber Add(const BlockNumber& a, const BlockNumber& b) {
    if (a.kind == BlockNumberKind::nan || b.kind == BlockNumberKind::nan) return NotANumber();
    if (a.kind == BlockNumberKind::infinity || b.kind == BlockNumberKind::infinity) {
        if (a.kind == b.kind) return a.value.negative == b.value.negative ? a : NotANumber();
        return a.kind == BlockNumberKind::infinity ? a : b;
    }
    if (IsZero(b))
        return IsZero(a) ? BlockNumber{BlockNumberKind::number, {a.value.negative && b.value.negative, {}, 0}} : a;
    if (IsZero(a)) return b;
    const ExactBinary& high = a.value.exponent >= b.value.exponent ? a.value : b.value;
    const ExactBinary& low = a.value.exponent >= b.value.exponent ? b.value : a.value;
    const int shift = high.exponent - low.exponent;
    TAVOLIX_ASSERT(high.significand.bit_length() + shift <= 127 && low.significand.bit_length() <= 127);
    const UInt128 aligned = high.significand << shift;
    if (high.negative == low.negative)
        return {BlockNumberKind::number, Lowest(high.negative, aligned + low.significand, low.exponent)};
    if (aligned == low.significand) return PositiveZero();
    const bool high_larger = aligned > low.significand;
    const UInt128 difference = high_larger ? aligned - low.significand : low.significand - aligned;
    return {BlockNumberKind::number, Lowest(high_larger ? high.negative : low.negative, difference, low.exponent)};
}

// The value of a binary16 or binary32 pattern, by its fields.
inline BlockNumber IeeeValue(std::uint32_t bits, int fraction_bits, int exponent_bits) {
    const bool negative = ((bits >> (fraction_bits + exponent_bits)) & 1) != 0;
    const std::uint32_t fraction = bits & ((std::uint32_t{1} << fraction_bits) - 1);
    const int biased = static_cast<int>((bits >> fraction_bits) & ((1u << exponent_bits) - 1));
    const int max_biased = (1 << exponent_bits) - 1;
    const int bias = (1 << (exponent_bits - 1)) - 1;
    if (biased == max_biased) return fraction != 0 ? NotANumber() : Infinity(negative);
    if (biased == 0) return Number(negative, fraction, 1 - bias - fraction_bits);
    return Number(negative, fraction | (std::uint64_t{1} << fraction_bits), biased - bias - fraction_bits);
}
inline BlockNumber Binary16Value(std::uint16_t bits) { return IeeeValue(bits, 10, 5); }
inline BlockNumber Binary32Value(std::uint32_t bits) { return IeeeValue(bits, 23, 8); }

// 2^(code - 127); OCP's E8M0 reads 0xFF as NaN, ggml's as 2^128.
inline BlockNumber E8M0Value(std::uint8_t code, bool ff_is_nan) {
    if (code == 0xFF && ff_is_nan) return NotANumber();
    return Number(false, 1, static_cast<int>(code) - 127);
}

// The values of every code of an element format of at most 8 bits, made
// once: kE4M3FN, kE5M2, kE2M3, kE3M2, kE2M1.
const BlockNumber* CodeValues(const FloatFormat& format);

inline std::uint16_t Little16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t Little32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The decoders of each family, behind DecodeBlock; the spans are checked.
void DecodeGguf(const BlockLayout& layout, const std::uint8_t* bytes, BlockElement* elements, BlockScale* scales,
                std::uint32_t tensor_scale);
void DecodeMx(const BlockLayout& layout, std::uint8_t scale_code, const std::uint8_t* element_bytes,
              BlockElement* elements, BlockScale* scales);
void DecodeNvfp4(std::uint8_t scale_code, const std::uint8_t* element_bytes, BlockElement* elements, BlockScale* scales,
                 std::uint32_t tensor_scale);

// Element i of `width` bits from the little-endian bit string at `bytes`.
inline std::uint32_t PackedCode(const std::uint8_t* bytes, int i, int width) {
    const int bit = i * width;
    const int byte = bit / 8, shift = bit % 8;
    std::uint32_t window = bytes[byte];
    if (shift + width > 8) window |= static_cast<std::uint32_t>(bytes[byte + 1]) << 8;
    return (window >> shift) & ((1u << width) - 1);
}

}  // namespace tavolix::blocks
