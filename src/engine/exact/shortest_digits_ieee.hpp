// The shortest digits of the IEEE-style formats the processors and the
// accelerators compute in -- binary64, binary32, binary16, bfloat16 -- on
// Dragonbox's plan (Junekey Jeon, "Dragonbox: A New Floating-Point
// Binary-to-Decimal Conversion Algorithm", 2020-2024): the same digits as
// ShortestDigitsExact (the fewest that read back, of those the closest, a
// tie to the even one), from one multiplication by a cached power of ten.
//
// The value and the halfway points to its neighbours are scaled by 10^-k,
// k = floor(log10(2^e)) - kappa, so that between the halfway points lie
// delta units, 10^kappa <= delta < 10^(kappa+1): at most one multiple of
// 10^(kappa+1) is there, and at least one of 10^kappa. The upper point's
// integer part z is one product with the power (its error bounds, worked
// out by Dragonbox for these very powers rounded up, keep the integer part
// exact); its remainder by 10^(kappa+1) against delta tells whether the
// multiple of 10^(kappa+1) below it reads back. If one does, it is the
// shortest text (its trailing zeros dropped); else the value rounded at
// 10^kappa is, found from the remainder and, when that lands on a multiple,
// the parity of one more product. Powers of two whose neighbour below is
// half as far (the shorter interval) take their own few steps.
//
// A header of templates, for the one writer that includes it: each format
// is its own instance, inlined into that format's writer.
#pragma once

#include <bit>
#include <cstdint>

#include "exact/ten_powers.hpp"
#include "support/assert.hpp"
#include "support/wide.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix {

// digits * 10^exponent, digits > 0 without a trailing zero.
struct ScaledDecimal {
    std::uint64_t digits;
    int exponent;
};

// The arithmetic of one format: its fields, the word its scaled values fit
// (the carrier), the cached powers' width, and kappa, the largest for which
// z < 2^(fraction_bits + 2) * 10^(kappa + 1) fits the carrier.
//
// binary64 carries 64-bit words and 128-bit powers (kappa 2); the three
// narrow formats carry 32-bit words and 64-bit powers (kappa 1). Dragonbox
// proves binary32's instance; binary16's and bfloat16's are the same
// arithmetic on fewer significand bits, checked on every one of their
// patterns by the tests.
template <int FractionBits, int ExponentBits>
struct NarrowIeee {
    using Carrier = std::uint32_t;
    using Power = std::uint64_t;
    static constexpr int kFractionBits = FractionBits;
    static constexpr int kExponentBits = ExponentBits;
    static constexpr int kKappa = 1;

    static Power power(int k) { return TenPowerRoundedUp64(k); }

    // The upper halfway point's integer part, and whether it is one: the top
    // 64 bits of u * 2^32 * P.
    struct Product {
        Carrier whole;
        bool is_integer;
    };
    static Product times(Carrier u, Power p) {
        const std::uint64_t r = wide::mul(std::uint64_t{u} << 32, p).hi;
        return {static_cast<Carrier>(r >> 32), static_cast<std::uint32_t>(r) == 0};
    }
    // delta: 2^e scaled, the distance between the halfway points.
    static std::uint32_t delta(Power p, int beta) { return static_cast<std::uint32_t>(p >> (64 - 1 - beta)); }
    // The parity of the integer part of two_f * 2^(e-1) scaled, and whether
    // that is an integer: from the product's low 64 bits.
    struct Parity {
        bool odd;
        bool is_integer;
    };
    static Parity parity(Carrier two_f, Power p, int beta) {
        TAVOLIX_ASSERT(beta >= 1 && beta <= 32);
        const std::uint64_t r = std::uint64_t{two_f} * p;
        return {((r >> (64 - beta)) & 1) != 0, static_cast<std::uint32_t>(r >> (32 - beta)) == 0};
    }
    // The shorter interval's ends and the value rounded up, from the power's
    // top bits (the significand is 2^kFractionBits: no multiplication).
    static Carrier left_end(Power p, int beta) {
        return static_cast<Carrier>((p - (p >> (kFractionBits + 2))) >> (64 - kFractionBits - 1 - beta));
    }
    static Carrier right_end(Power p, int beta) {
        return static_cast<Carrier>((p + (p >> (kFractionBits + 1))) >> (64 - kFractionBits - 1 - beta));
    }
    static Carrier rounded_up(Power p, int beta) {
        return (static_cast<Carrier>(p >> (64 - kFractionBits - 2 - beta)) + 1) / 2;
    }
};

struct Binary64Ieee {
    using Carrier = std::uint64_t;
    using Power = UInt128;
    static constexpr int kFractionBits = 52;
    static constexpr int kExponentBits = 11;
    static constexpr int kKappa = 2;

    static Power power(int k) { return TenPowerRoundedUp128(k); }

    struct Product {
        Carrier whole;
        bool is_integer;
    };
    // The top 128 bits of u * P (192 bits).
    static Product times(Carrier u, Power p) {
        const UInt128 high = wide::mul(u, p.hi);
        const UInt128 r = high + UInt128{wide::mul(u, p.lo).hi};
        return {r.hi, r.lo == 0};
    }
    static std::uint32_t delta(Power p, int beta) { return static_cast<std::uint32_t>(p.hi >> (64 - 1 - beta)); }
    struct Parity {
        bool odd;
        bool is_integer;
    };
    // From the low 128 bits of two_f * P.
    static Parity parity(Carrier two_f, Power p, int beta) {
        TAVOLIX_ASSERT(beta >= 1 && beta < 64);
        const UInt128 low = wide::mul(two_f, p.lo);
        const std::uint64_t high = two_f * p.hi + low.hi;
        return {((high >> (64 - beta)) & 1) != 0, ((high << beta) | (low.lo >> (64 - beta))) == 0};
    }
    static Carrier left_end(Power p, int beta) {
        return (p.hi - (p.hi >> (kFractionBits + 2))) >> (64 - kFractionBits - 1 - beta);
    }
    static Carrier right_end(Power p, int beta) {
        return (p.hi + (p.hi >> (kFractionBits + 1))) >> (64 - kFractionBits - 1 - beta);
    }
    static Carrier rounded_up(Power p, int beta) { return ((p.hi >> (64 - kFractionBits - 2 - beta)) + 1) / 2; }
};

using Binary32Ieee = NarrowIeee<23, 8>;
using Binary16Ieee = NarrowIeee<10, 5>;
using Bfloat16Ieee = NarrowIeee<7, 8>;

namespace ieee_shortest {

constexpr std::uint64_t ten_to_the(int n) {
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// floor(log2(n)) for n > 0.
constexpr int floor_log2(std::uint64_t n) {
    int count = -1;
    for (; n != 0; n >>= 1) ++count;
    return count;
}

// How many times 5 divides n > 0.
constexpr int factors_of_five(std::uint64_t n) {
    int count = 0;
    for (; n % 5 == 0; n /= 5) ++count;
    return count;
}

// floor(log5(2^n / divisor)): the largest j with divisor * 5^j <= 2^n
// (n < 64).
constexpr int floor_log5_of_pow2_over(int n, std::uint64_t divisor) {
    const std::uint64_t limit = std::uint64_t{1} << n;
    int j = -1;
    for (std::uint64_t p = divisor; p <= limit; p *= 5) ++j;
    return j;
}

// The binary exponents e of a power of two 2^kFractionBits * 2^e between
// which the shorter interval's lower end is an integer once scaled (it then
// reads back: the interval is closed), and between which the value scaled
// can be a half, where rounding it up ties (Dragonbox's bounds, in exact
// integer arithmetic).
template <class Ieee>
struct ShorterInterval {
    static constexpr int p = Ieee::kFractionBits;
    static constexpr int kLeftIntegerLeast = 2;
    static constexpr int kLeftIntegerMost =
        2 + floor_log2(ten_to_the(factors_of_five((std::uint64_t{1} << (p + 2)) - 1) + 1) / 3);
    static constexpr int kTieLeast = -floor_log5_of_pow2_over(p + 4, 3) - 2 - p;
    static constexpr int kTieMost = -floor_log5_of_pow2_over(p + 2, 1) - 2 - p;
};

// n without its trailing zeros, and how many there were: n times the
// inverse of 25 (or 5) modulo the word, turned right by 2 (or 1), is n / 100
// (n / 10) exactly when that is at most the word's largest / 100 (/ 10)
// (Granlund and Montgomery's test of divisibility).
template <class Word>
int remove_trailing_zeros(Word& n) {
    TAVOLIX_ASSERT(n != 0);
    constexpr Word kInverseOf5 = static_cast<Word>(~Word{0} / 5 * 4 + 1);
    static_assert(static_cast<Word>(kInverseOf5 * 5) == 1);
    constexpr Word kInverseOf25 = static_cast<Word>(kInverseOf5 * kInverseOf5);
    constexpr Word kMost = ~Word{0};
    int removed = 0;
    for (;;) {
        const Word q = std::rotr(static_cast<Word>(n * kInverseOf25), 2);
        if (q > kMost / 100) break;
        n = q;
        removed += 2;
    }
    const Word q = std::rotr(static_cast<Word>(n * kInverseOf5), 1);
    if (q <= kMost / 10) {
        n = q;
        ++removed;
    }
    return removed;
}

template <class Ieee>
ScaledDecimal of_shorter_interval(int e) {
    using Carrier = typename Ieee::Carrier;
    using Bounds = ShorterInterval<Ieee>;
    const int minus_k = FloorLog10ThreeQuartersPow2(e);
    const int beta = e + FloorLog2Pow10(-minus_k);
    const auto power = Ieee::power(-minus_k);
    // The interval is closed (the significand is even): its upper end reads
    // back, and its lower one where it is an integer.
    Carrier low = Ieee::left_end(power, beta);
    const Carrier high = Ieee::right_end(power, beta);
    if (!(e >= Bounds::kLeftIntegerLeast && e <= Bounds::kLeftIntegerMost)) ++low;
    Carrier digits = high / 10;
    if (digits * 10 >= low) {
        const int removed = remove_trailing_zeros(digits);
        return {digits, minus_k + 1 + removed};
    }
    // The value rounded at 10^minus_k: up, or to the even one on a tie; and
    // inside the interval.
    digits = Ieee::rounded_up(power, beta);
    if ((digits % 2 == 1) && e >= Bounds::kTieLeast && e <= Bounds::kTieMost) {
        --digits;
    } else if (digits < low) {
        ++digits;
    }
    return {digits, minus_k};
}

}  // namespace ieee_shortest

// The shortest digits of the nonzero finite value with these fields.
template <class Ieee>
ScaledDecimal ShortestDigitsIeee(typename Ieee::Carrier fraction, int biased_exponent) {
    using Carrier = typename Ieee::Carrier;
    constexpr int p = Ieee::kFractionBits;
    constexpr int kBias = (1 << (Ieee::kExponentBits - 1)) - 1;
    constexpr int kKappa = Ieee::kKappa;
    TAVOLIX_ASSERT(biased_exponent >= 0 && biased_exponent < (1 << Ieee::kExponentBits) - 1);
    TAVOLIX_ASSERT(fraction != 0 || biased_exponent != 0);
    // The value is two_fc * 2^(e-1).
    Carrier two_fc = static_cast<Carrier>(fraction << 1);
    int e = 1 - kBias - p;  // a subnormal's
    if (biased_exponent != 0) {
        e = biased_exponent - kBias - p;
        // A power of two with a normal predecessor one binade down.
        if (fraction == 0 && biased_exponent > 1) return ieee_shortest::of_shorter_interval<Ieee>(e);
        two_fc |= Carrier{1} << (p + 1);
    }
    // The halfway points read back (ties go to the even significand).
    const bool closed = fraction % 2 == 0;

    const int minus_k = FloorLog10Pow2(e) - kKappa;
    const auto power = Ieee::power(-minus_k);
    const int beta = e + FloorLog2Pow10(-minus_k);
    const std::uint32_t delta = Ieee::delta(power, beta);
    const auto z = Ieee::times(static_cast<Carrier>((two_fc | 1) << beta), power);

    constexpr auto kBig = static_cast<std::uint32_t>(ieee_shortest::ten_to_the(kKappa + 1));
    constexpr auto kSmall = static_cast<std::uint32_t>(ieee_shortest::ten_to_the(kKappa));
    Carrier digits = z.whole / kBig;
    auto r = static_cast<std::uint32_t>(z.whole - kBig * digits);

    // The multiple of 10^(kappa+1) at or below the upper halfway point, when
    // it reads back: above the lower point (on it when closed), and not on
    // the upper one unless closed.
    bool found = false;
    if (r < delta) {
        if (r == 0 && z.is_integer && !closed) {
            --digits;
            r = kBig;
        } else {
            found = true;
        }
    } else if (r == delta) {
        // On the lower point's integer part: there when the lower point's
        // fraction is not beyond it, which its parity and integrality tell.
        const auto x = Ieee::parity(static_cast<Carrier>(two_fc - 1), power, beta);
        found = x.odd || (x.is_integer && closed);
    }
    if (found) {
        const int removed = ieee_shortest::remove_trailing_zeros(digits);
        return {digits, minus_k + kKappa + 1 + removed};
    }

    // The value rounded to 10^kappa: y = z - delta / 2 less the upper
    // point's fraction, found up to one from the remainder; where the
    // quotient by 10^kappa is exact, the parity of y itself settles it,
    // and a tie (y an integer) goes to the even digits.
    digits *= 10;
    std::uint32_t distance = r - (delta / 2) + (kSmall / 2);
    const bool approximate_parity = ((distance ^ (kSmall / 2)) & 1) != 0;
    const bool divisible = distance % kSmall == 0;
    distance /= kSmall;
    digits += distance;
    if (divisible) {
        const auto y = Ieee::parity(two_fc, power, beta);
        // One less where the parity says the approximation went one over,
        // or where an exact tie goes to the even digit.
        if (y.odd != approximate_parity || (y.is_integer && digits % 2 == 1)) --digits;
    }
    return {digits, minus_k + kKappa};
}

}  // namespace tavolix
