// A 128-bit unsigned integer on two 64-bit halves: the pattern of any of the
// formats, the significands the rounding works on, and the product of two
// words (wide::mul). Plain integer
// arithmetic (wrapping like the built-in unsigned types), the same on every
// compiler, with or without a native 128-bit type.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace tavolix {

struct UInt128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;

    constexpr UInt128() = default;
    constexpr UInt128(std::uint64_t low) : lo(low) {}  // NOLINT(google-explicit-constructor): widening is exact
    constexpr UInt128(std::uint64_t high, std::uint64_t low) : hi(high), lo(low) {}

    friend constexpr bool operator==(UInt128 a, UInt128 b) = default;
    friend constexpr std::strong_ordering operator<=>(UInt128 a, UInt128 b) {
        return a.hi != b.hi ? a.hi <=> b.hi : a.lo <=> b.lo;
    }

    friend constexpr UInt128 operator|(UInt128 a, UInt128 b) { return {a.hi | b.hi, a.lo | b.lo}; }
    friend constexpr UInt128 operator&(UInt128 a, UInt128 b) { return {a.hi & b.hi, a.lo & b.lo}; }
    friend constexpr UInt128 operator^(UInt128 a, UInt128 b) { return {a.hi ^ b.hi, a.lo ^ b.lo}; }
    friend constexpr UInt128 operator~(UInt128 a) { return {~a.hi, ~a.lo}; }
    friend constexpr UInt128 operator+(UInt128 a, UInt128 b) {
        const std::uint64_t lo = a.lo + b.lo;
        return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
    }
    friend constexpr UInt128 operator-(UInt128 a, UInt128 b) {
        return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
    }
    // Shifts by any count: 128 or more gives zero.
    friend constexpr UInt128 operator<<(UInt128 a, int n) {
        if (n <= 0) return a;
        if (n >= 128) return {};
        if (n >= 64) return {a.lo << (n - 64), 0};
        return {(a.hi << n) | (a.lo >> (64 - n)), a.lo << n};
    }
    friend constexpr UInt128 operator>>(UInt128 a, int n) {
        if (n <= 0) return a;
        if (n >= 128) return {};
        if (n >= 64) return {0, a.hi >> (n - 64)};
        return {a.hi >> n, (a.lo >> n) | (a.hi << (64 - n))};
    }

    constexpr bool is_zero() const { return hi == 0 && lo == 0; }
    constexpr bool bit(int n) const { return !((*this >> n) & UInt128{1}).is_zero(); }
    // Bits needed to write the number: 0 for zero.
    constexpr int bit_length() const { return hi != 0 ? 128 - std::countl_zero(hi) : 64 - std::countl_zero(lo); }
    // The lowest n bits set (n in 0..128).
    static constexpr UInt128 low_mask(int n) { return n >= 128 ? ~UInt128{} : (UInt128{1} << n) - UInt128{1}; }
    // The bits from n up, as a number.
    constexpr UInt128 field(int n, int count) const { return (*this >> n) & low_mask(count); }
};

}  // namespace tavolix
