// Shortest digits of the narrow formats' values on one machine word: the
// plan of ShortestDigitsFast (the value and its halfway points divided by a
// power of ten 10^q, then the integers between the halfway points compared),
// with a 64-bit power of ten in place of a 192-bit one. Significands of at
// most 24 bits make that enough: the products take two words, the integer
// parts one, and the power's error stays far below the 59 or more bits kept
// after the point. The power is the one that puts 10 to 100 units of it
// between the value's neighbours, so that the digits to drop are nearly
// always found with a few multiplications rather than a loop.
#include <array>
#include <bit>

#include "exact/shortest_digits.hpp"
#include "exact/ten_powers.hpp"
#include "support/assert.hpp"
#include "support/wide.hpp"

namespace tavolix {
namespace {

// The domain: significands of binary32's 24 bits or fewer, exponents from
// binary32's least subnormal 2^-149 to 2^127.
constexpr std::uint64_t kSignificandLimit = std::uint64_t{1} << 24;
constexpr int kLeastExponent = -149;
constexpr int kMostExponent = 127;

// The values scaled to units of 2^(e-2), the value and its halfway points,
// are below 4m + 2 < 2^26.
constexpr std::uint64_t kScaledLimit = 4 * kSignificandLimit;

constexpr UInt128 power_of_five(int k) {
    UInt128 p{1};
    for (int i = 0; i < k; ++i) p = (p << 2) + p;
    return p;
}

// floor(2^n / d) for a quotient below 2^64, and whether it is exact: long
// division a bit at a time, the remainder staying below 2d < 2^128.
struct PowerOfTwoQuotient {
    std::uint64_t quotient;
    bool exact;
};
constexpr PowerOfTwoQuotient power_of_two_over(int n, UInt128 d) {
    UInt128 rest{1};
    std::uint64_t quotient = 0;
    for (int bit = 0; bit < n; ++bit) {
        rest = rest << 1;
        quotient <<= 1;  // the bits shifted out are zeros: the quotient ends below 2^64
        if (rest >= d) {
            rest = rest - d;
            quotient |= 1;
        }
    }
    return {quotient, rest.is_zero()};
}

// 10^k ~ significand * 2^binary_exponent, the significand's top bit set:
// the very power when `exact`, else truncated, below it by less than one
// unit in the last place and never equal to it (see the makers below).
struct TenPower64 {
    std::uint64_t significand;
    int binary_exponent;
    bool exact;
};

// 10^k = 5^k * 2^k for k >= 0, 5^k exact in 128 bits (5^55 < 2^128): its
// top 64 bits. Those are all of it up to 5^27; from 5^28 on the bits cut
// off end in 5^k's lowest, which is one (5^k is odd), so the cut loses
// something.
constexpr TenPower64 ten_to_the(int k) {
    const UInt128 five = power_of_five(k);
    const int length = five.bit_length() > 0 ? five.bit_length() : 1;  // 5^k >= 1: a shift below 64
    if (length <= 64) return {five.lo << (64 - length), k - (64 - length), true};
    return {(five >> (length - 64)).lo, k + length - 64, false};
}

// 10^-k = 2^-k / 5^k for k > 0: floor(2^(63 + L) / 5^k), L the bit length of
// 5^k, which lies between 2^63 and 2^64 and is never exact (5^k > 1 is odd).
constexpr TenPower64 ten_to_the_minus(int k) {
    const UInt128 five = power_of_five(k);
    const int length = five.bit_length();
    return {power_of_two_over(63 + length, five).quotient, -k - 63 - length, false};
}

// How a value m * 2^e of the domain is divided: x * 2^(e-2) / 10^q for q =
// floor(e * log10(2)) - 1, so that 10 <= 2^e / 10^q < 100, with
// 10^-q ~ P * 2^b, is x * P >> s for s = -(b + e - 2).
//
// s lies between 59 and 62 (the static_assert below checks every e). Below
// 63, x * P >> s keeps every bit of the product: the whole part, and the s
// bits after the point in the low word. At least 59, with x below 2^26 and
// P below 2^64, the whole parts stay below 2^31, and P's error, under one
// unit, moves a quotient up by less than x units of 2^-s < 2^-33.
//
// `coarse` for q > 0 with 5^q x < 2^s, which holds for every x when 5^q is
// below 2^59 / 2^26 (q <= 14): then the true quotients x * 2^(e-2-q) / 5^q
// (2^(e-2-q) whole, as 10^(q+1) <= 2^e) are multiples of 5^-q, as are the
// integers, a step longer than the error: none lies within the error below
// an integer unless it is that integer.
struct Scale {
    std::uint64_t power;  // P
    int q;
    int shift;  // s
    bool exact;
    bool coarse;
};
constexpr int kLeastShift = 59;
constexpr int kMostShift = 62;

constexpr Scale scale_of(int e) {
    const int q = FloorLog10Pow2(e) - 1;
    const TenPower64 power = -q >= 0 ? ten_to_the(-q) : ten_to_the_minus(q);
    const bool coarse = q > 0 && power_of_five(q) < UInt128{(std::uint64_t{1} << kLeastShift) / kScaledLimit};
    return {power.significand, q, -(power.binary_exponent + e - 2), power.exact, coarse};
}

constexpr auto kScales = [] {
    std::array<Scale, kMostExponent - kLeastExponent + 1> scales{};
    for (int e = kLeastExponent; e <= kMostExponent; ++e)
        scales[static_cast<std::size_t>(e - kLeastExponent)] = scale_of(e);
    return scales;
}();

constexpr bool shifts_within_bounds() {
    for (const Scale& scale : kScales) {
        if (scale.shift < kLeastShift || scale.shift > kMostShift) return false;
    }
    return true;
}
static_assert(shifts_within_bounds());

// A quotient x * P / 2^s: the whole part, and the bits after the point as a
// count of units of 2^-s. With an inexact power the true quotient lies above
// it by more than nothing and less than `error` = x units.
struct Quotient {
    std::uint64_t whole;
    std::uint64_t fraction;
    std::uint64_t error;
};

// The choices below between exact and inexact quotients, and on a coarse
// grid or not, are made by arithmetic on flags rather than branches: the
// exponent that decides them varies from one value to the next.
Quotient quotient_of(std::uint64_t x, const Scale& scale) {
    const UInt128 p = wide::mul(x, scale.power);
    const std::uint64_t one = std::uint64_t{1} << scale.shift;
    const std::uint64_t whole = (p.hi << (64 - scale.shift)) | (p.lo >> scale.shift);
    const std::uint64_t fraction = p.lo & (one - 1);
    const std::uint64_t error = x & (std::uint64_t{0} - (scale.exact ? 0 : 1));  // x, or 0 if exact
    // On a coarse grid, a quotient within its error of the next integer is
    // that integer.
    const bool snapped = scale.coarse & (fraction + error > one);
    return {whole + (snapped ? 1 : 0), snapped ? 0 : fraction, snapped ? 0 : error};
}

// Whether an inexact quotient may have another whole part than the true
// one, or the true one be an integer: the fraction plus the error reaches
// one. Never for an exact quotient.
bool near_integer(const Quotient& q, int shift) { return q.fraction + q.error > std::uint64_t{1} << shift; }

// Whether the quotient is exactly an integer.
bool on_integer(const Quotient& q) { return (q.fraction == 0) & (q.error == 0); }

// The largest integer that reads back at or below the upper halfway point,
// and the largest that does not at or below the lower one (unless near an
// integer).
std::uint64_t last_within(const Quotient& upper, bool bound_reads_back) {
    const bool on_bound = on_integer(upper);
    return upper.whole - static_cast<std::uint64_t>(on_bound & !bound_reads_back);
}
std::uint64_t last_below(const Quotient& lower, bool bound_reads_back) {
    const bool on_bound = on_integer(lower);
    return lower.whole - static_cast<std::uint64_t>(on_bound & bound_reads_back);
}

// The value's whole part to 10^dropped rounded down (`kept`), the rest
// below it, and how far the readable integers reach at that scale.
struct Rounded {
    std::uint64_t kept;
    std::uint64_t rest;
    std::uint64_t unit;  // 10^dropped
    int dropped;
    bool down_reads_back;
    bool up_reads_back;
};

// The integers that read back are those above `below` up to `top`. A
// multiple of 10^j reads back when top and below differ above their last j
// digits; j is the most that does, but no more than below the value's
// leading digit (10 would otherwise beat 8 for the value 8 in a format
// whose neighbours are 4 and 16). The value's digits to 10^j rounded down,
// and one more: each reads back when it lies within the bounds.
//
// The halfway points lie 7.5 to 100 units apart, so top - below is 7 to
// 100: j is 0, 1 or 2, taken at once, unless the one multiple of 100 there
// is also one of 1000 (and so on), which the loop takes. The value keeps
// its leading digit while what is left of it is at least 1.
Rounded rounded_to_fewest_digits(std::uint64_t whole, std::uint64_t top, std::uint64_t below) {
    const std::uint64_t top_10 = top / 10, top_100 = top / 100;
    const std::uint64_t below_10 = below / 10, below_100 = below / 100;
    const std::uint64_t whole_10 = whole / 10, whole_100 = whole / 100;
    // Two places only where one also does; the places picked by index,
    // where choices would be guessed wrong as often as not.
    const bool one = (top_10 > below_10) & (whole_10 >= 1);
    const bool two = (top_100 > below_100) & (whole_100 >= 1);
    const auto j = static_cast<std::size_t>(one) + static_cast<std::size_t>(two);
    const std::array<std::uint64_t, 3> wholes{whole, whole_10, whole_100};
    const std::array<std::uint64_t, 3> tops{top, top_10, top_100};
    const std::array<std::uint64_t, 3> belows{below, below_10, below_100};
    Rounded r{wholes[j], 0, kPowersOfTen[j], static_cast<int>(j), false, false};
    top = tops[j];
    below = belows[j];
    while (r.kept >= 10 && top / 10 > below / 10) {
        top /= 10;
        below /= 10;
        r.kept /= 10;
        r.unit *= 10;
        ++r.dropped;
    }
    r.rest = whole - r.kept * r.unit;
    r.down_reads_back = r.kept > below;
    r.up_reads_back = r.kept < top;
    return r;
}

// How the rest -- the dropped digits and the fraction -- lies to half of
// 10^j. Half is the dropped digits' half when there are some, else half of
// the fraction's unit; the dropped digits decide unless they are that half,
// then the fraction does. An inexact fraction lies above the one worked
// out, by less than its error: strictly more than nothing, and more than
// half when the one worked out is half. Comparisons alone, no branches:
// either side is as likely.
struct ToHalf {
    bool above;
    bool half;
    bool unsure;  // below half as worked out, but perhaps not after the error
};
ToHalf rest_to_half(const Rounded& r, const Quotient& value, int shift) {
    const std::uint64_t half_rest = r.unit / 2;  // 0 with no dropped digits
    const std::uint64_t half_fraction = r.dropped == 0 ? std::uint64_t{1} << (shift - 1) : 0;
    const bool rest_is_half = r.rest == half_rest;
    const bool exact = value.error == 0;
    const bool fraction_above = (value.fraction > half_fraction) | ((value.fraction == half_fraction) & !exact);
    const bool fraction_half = (value.fraction == half_fraction) & exact;
    const bool fraction_unsure = (value.fraction < half_fraction) & (value.fraction + value.error > half_fraction);
    const bool above = (r.rest > half_rest) | (rest_is_half & fraction_above);
    const bool half = rest_is_half & fraction_half;
    const bool unsure = rest_is_half & fraction_unsure;
    return {above, half, unsure};
}

}  // namespace

DecimalWord ShortestDigitsNarrow(std::uint64_t m, int e, bool lower_gap_halved, bool even_code) {
    if (m == 0 || m >= kSignificandLimit || e < kLeastExponent || e > kMostExponent) return {};
    // In units of 2^(e-2): the value and the halfway points above and below.
    const std::uint64_t value = m << 2;
    const std::uint64_t upper = value + 2;
    const std::uint64_t lower = value - (lower_gap_halved ? 1 : 2);
    const Scale& scale = kScales[static_cast<std::size_t>(e - kLeastExponent)];
    const Quotient v = quotient_of(value, scale);
    const Quotient high = quotient_of(upper, scale);
    const Quotient low = quotient_of(lower, scale);
    const bool unsure =
        near_integer(v, scale.shift) || near_integer(high, scale.shift) || near_integer(low, scale.shift);
    if (unsure) return {};
    const std::uint64_t top = last_within(high, even_code);
    const std::uint64_t below = last_below(low, even_code);
    const int whole_digits = DecimalLength(v.whole);
    const Rounded r = rounded_to_fewest_digits(v.whole, top, below);
    TAVOLIX_ASSERT(r.down_reads_back || r.up_reads_back);
    const ToHalf to_half = rest_to_half(r, v, scale.shift);
    if (to_half.unsure) return {};
    // Up when only that reads back, or when both do and the rest is more than
    // half, or half with an odd last digit (ties to even). Worked out whole,
    // with no branch to guess wrong: either way is as likely.
    const bool odd = r.kept % 2 == 1;
    const bool up = r.up_reads_back & (!r.down_reads_back | to_half.above | (to_half.half & odd));
    std::uint64_t digits = r.kept + (up ? 1 : 0);
    // A carry into a new place (999 -> 1000) moves the point; the zeros
    // rounding up leaves go (129 -> 13, 999 -> 1). Rounding down leaves no
    // trailing zero: 10^(j+1) would have read back, or j is at the leading
    // digit.
    const bool carry = digits == kPowersOfTen[static_cast<std::size_t>(whole_digits - r.dropped)];
    int size = whole_digits - r.dropped + (carry ? 1 : 0);
    const int point = whole_digits + scale.q + (carry ? 1 : 0);
    for (; digits % 10 == 0; digits /= 10) --size;
    TAVOLIX_ASSERT(up || size == whole_digits - r.dropped);
    return DecimalWord{digits, size, point};
}

}  // namespace tavolix
