#include "legacy/working_format.hpp"

#include <bit>

#include "support/assert.hpp"
#include "support/wide.hpp"
#include "tavolix/format/binary64.hpp"

namespace tavolix::ext {
namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
// The bits of a significand below a double's: 11.
constexpr int kSpareBits = 64 - binary64::kPrecision;

// Round-to-nearest-even decision for a kept significand, given the bits
// below it: `below` holds them left-aligned (its top bit is the round bit)
// and `sticky` says whether anything non-zero lies further down still.
constexpr bool rounds_up(std::uint64_t kept, std::uint64_t below, bool sticky) {
    if (below != kTopBit) return below > kTopBit;
    return sticky || (kept & 1) != 0;
}

// Applies a rounding increment; a carry out of 64 bits renormalises.
constexpr Ext finish(std::uint64_t kept, int exponent, bool up) {
    if (!up) return {kept, exponent};
    if (++kept == 0) return {kTopBit, exponent + 1};
    return {kept, exponent};
}

}  // namespace

Ext from_u64(std::uint64_t n) {
    if (n == 0) return {0, 0};
    const int lz = std::countl_zero(n);
    return {n << lz, -lz};
}

Ext from_double_bits(std::uint64_t bits) {
    using namespace binary64;
    TAVOLIX_ASSERT(is_finite(bits));
    const int biased = biased_exponent(bits);
    const std::uint64_t f = fraction(bits);
    // The value's exponent when its 53 significant bits are moved to the top
    // of 64: 2^-1074 (kLeastExponent) is the unit of the fraction of the
    // lowest binade.
    if (biased == 0) {
        if (f == 0) return {0, 0};
        const int lz = std::countl_zero(f);
        return {f << lz, kLeastExponent - lz};  // subnormal: fraction * 2^-1074
    }
    // 1.fraction * 2^(biased-bias), with the 53 bits moved to the top.
    return {(f | kHiddenBit) << kSpareBits, biased - kBias - kFractionBits - kSpareBits};
}

Ext mul(Ext a, Ext b) {
    TAVOLIX_ASSERT(is_normalised(a) && is_normalised(b));
    if (is_zero(a) || is_zero(b)) return {0, 0};
    UInt128 p = wide::mul(a.significand, b.significand);
    int exponent = a.exponent + b.exponent + 64;
    if ((p.hi & kTopBit) == 0) {  // product of two normalised numbers is >= 2^126
        p.hi = (p.hi << 1) | (p.lo >> 63);
        p.lo <<= 1;
        --exponent;
    }
    return finish(p.hi, exponent, rounds_up(p.hi, p.lo, false));
}

Ext div(Ext a, Ext b) {
    TAVOLIX_ASSERT(is_normalised(a) && is_normalised(b) && !is_zero(b));
    if (is_zero(a)) return {0, 0};
    // Shift the dividend so that the quotient has exactly 64 bits.
    const bool wide_quotient = a.significand >= b.significand;
    const wide::DivResult q = wide_quotient ? wide::div(a.significand >> 1, a.significand << 63, b.significand)
                                            : wide::div(a.significand, 0, b.significand);
    const int exponent = a.exponent - b.exponent - (wide_quotient ? 63 : 64);
    // The remainder is the fraction below the last bit, in units of 1/b.
    const std::uint64_t complement = b.significand - q.remainder;
    const bool up = q.remainder > complement || (q.remainder == complement && (q.quotient & 1) != 0);
    return finish(q.quotient, exponent, up);
}

Ext div10(Ext a) {
    TAVOLIX_ASSERT(is_normalised(a));
    if (is_zero(a)) return {0, 0};
    // (s * 2^64) / 10 in two 64-bit steps: s / 10, then the remainder r < 10
    // times 2^64 / 10, using 2^64 = 10 * 0x1999999999999999 + 6.
    constexpr std::uint64_t kTenth = 0x1999999999999999u;
    const std::uint64_t hi = a.significand / 10;  // 60 or 61 bits
    const std::uint64_t r = a.significand % 10;
    const std::uint64_t lo = r * kTenth + (6 * r) / 10;
    const bool inexact = (6 * r) % 10 != 0;
    // Normalise the 125-bit quotient hi:lo to 64 bits; the bits shifted out
    // and the remainder decide the rounding.
    const int lz = std::countl_zero(hi);  // 3 or 4
    const std::uint64_t kept = (hi << lz) | (lo >> (64 - lz));
    const std::uint64_t below = lo << lz;
    return finish(kept, a.exponent - lz, rounds_up(kept, below, inexact));
}

Ext add(Ext a, Ext b) {
    TAVOLIX_ASSERT(is_normalised(a) && is_normalised(b));
    if (is_zero(b)) return a;
    if (is_zero(a)) return b;
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
        const Ext t = a;
        a = b;
        b = t;
    }
    const int shift = a.exponent - b.exponent;
    std::uint64_t addend = 0, below = 0;
    bool sticky = false;
    if (shift == 0) {
        addend = b.significand;
    } else if (shift < 64) {
        addend = b.significand >> shift;
        below = b.significand << (64 - shift);
    } else if (shift == 64) {
        below = b.significand;
    } else if (shift < 128) {
        below = b.significand >> (shift - 64);
        sticky = (b.significand << (128 - shift)) != 0;
    } else {
        sticky = true;
    }
    std::uint64_t sum = a.significand + addend;
    int exponent = a.exponent;
    if (sum < a.significand) {  // carry: a 65-bit sum, take one bit more off
        sticky = sticky || (below & 1) != 0;
        below = ((sum & 1) << 63) | (below >> 1);
        sum = (sum >> 1) | kTopBit;
        ++exponent;
    }
    return finish(sum, exponent, rounds_up(sum, below, sticky));
}

std::uint64_t round_to_integer(Ext x) {
    TAVOLIX_ASSERT(is_normalised(x));
    if (is_zero(x) || x.exponent <= -65) return 0;  // below one half
    TAVOLIX_ASSERT(x.exponent <= 0);                // below 2^64
    if (x.exponent > 0) return ~std::uint64_t{0};   // out of contract; stays defined in release builds
    if (x.exponent == 0) return x.significand;
    const int shift = -x.exponent;
    const std::uint64_t kept = shift == 64 ? 0 : x.significand >> shift;
    const std::uint64_t below = x.significand << (64 - shift);
    return kept + (rounds_up(kept, below, false) ? 1 : 0);
}

std::uint64_t to_double_bits(Ext x) {
    using namespace binary64;
    TAVOLIX_ASSERT(is_normalised(x));
    if (is_zero(x)) return 0;
    const int top = log2_floor(x);
    if (top > kMaxExponent) return kInfinity;
    if (top >= kMinExponent) {
        const std::uint64_t kept = x.significand >> kSpareBits;  // 53 bits
        const bool up = rounds_up(kept, x.significand << kPrecision, false);
        // The leading bit of `kept` adds one to the exponent field, and a
        // carry to 2^53 adds another: both land in the right place.
        return (static_cast<std::uint64_t>(top - kMinExponent) << kFractionBits) + kept + (up ? 1 : 0);
    }
    // Subnormal: count in units of 2^-1074.
    const int shift = kLeastExponent - x.exponent;  // > kSpareBits here
    if (shift > 64) return 0;                       // below half the smallest subnormal
    const std::uint64_t kept = shift == 64 ? 0 : x.significand >> shift;
    const std::uint64_t below = x.significand << (64 - shift);
    return kept + (rounds_up(kept, below, false) ? 1 : 0);  // 2^52 becomes the smallest normal
}

}  // namespace tavolix::ext
