// 64x64->128 multiplication and 128/64 division on plain 64-bit integers.
// A product is a UInt128, the engine's one 128-bit integer.
//
// MSVC has no 128-bit integer type, so the portable forms are the reference;
// the __int128 forms are only a faster route to the very same results, and a
// test checks the two against each other. Defining TAVOLIX_PORTABLE_WIDE
// builds the portable forms everywhere (CI's sanitizer build does).
#pragma once

#include <cstdint>

#include "support/assert.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix::wide {

// Schoolbook product on 32-bit halves; no partial sum can overflow 64 bits.
constexpr UInt128 mul_portable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_lo = a & 0xFFFFFFFFu, a_hi = a >> 32;
    const std::uint64_t b_lo = b & 0xFFFFFFFFu, b_hi = b >> 32;
    const std::uint64_t ll = a_lo * b_lo;
    const std::uint64_t lh = a_lo * b_hi;
    const std::uint64_t hl = a_hi * b_lo;
    const std::uint64_t hh = a_hi * b_hi;
    const std::uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xFFFFFFFFu)};
}

// Quotient and remainder of (hi:lo) / d for a normalised divisor (top bit
// set) and hi < d, so the quotient fits in 64 bits. Two steps of long
// division in base 2^32 with the usual estimate-and-correct of each digit.
struct DivResult {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

constexpr DivResult div_portable(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
    TAVOLIX_ASSERT((d >> 63) != 0 && hi < d);
    constexpr std::uint64_t base = std::uint64_t{1} << 32;
    const std::uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFFu;
    const std::uint64_t n1 = lo >> 32, n0 = lo & 0xFFFFFFFFu;

    std::uint64_t q1 = hi / d1;
    std::uint64_t rhat = hi - q1 * d1;
    while (q1 >= base || q1 * d0 > ((rhat << 32) | n1)) {
        --q1;
        rhat += d1;
        if (rhat >= base) break;
    }
    const std::uint64_t r1 = ((hi << 32) | n1) - q1 * d;  // wraps to the true value

    std::uint64_t q0 = r1 / d1;
    rhat = r1 - q0 * d1;
    while (q0 >= base || q0 * d0 > ((rhat << 32) | n0)) {
        --q0;
        rhat += d1;
        if (rhat >= base) break;
    }
    const std::uint64_t r0 = ((r1 << 32) | n0) - q0 * d;
    return {(q1 << 32) | q0, r0};
}

#if defined(__SIZEOF_INT128__) && !defined(TAVOLIX_PORTABLE_WIDE)
__extension__ using native_u128 = unsigned __int128;

inline UInt128 mul(std::uint64_t a, std::uint64_t b) {
    const native_u128 p = static_cast<native_u128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}

inline DivResult div(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
    TAVOLIX_ASSERT((d >> 63) != 0 && hi < d);
    const native_u128 n = (static_cast<native_u128>(hi) << 64) | lo;
    return {static_cast<std::uint64_t>(n / d), static_cast<std::uint64_t>(n % d)};
}
#else
inline UInt128 mul(std::uint64_t a, std::uint64_t b) { return mul_portable(a, b); }
inline DivResult div(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) { return div_portable(hi, lo, d); }
#endif

}  // namespace tavolix::wide
