// Shortest digits on a few machine words, after Ryu's plan: the value and its
// halfway points divided by a power of ten 10^q chosen so that between the
// halfway points lie at least seven integers, those quotients worked out to
// 64 bits after the point with 192-bit powers of ten, and the digits of the
// integers then compared. Everything follows exactly from the integer parts
// as long as no quotient is within the arithmetic's error of an integer (and,
// where the last digit is rounded right at 10^q, of a half): those cases,
// exact values mostly, are declined.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "exact/shortest_digits.hpp"
#include "exact/ten_powers.hpp"
#include "support/assert.hpp"
#include "support/wide.hpp"

namespace tavolix {
namespace {

// x / 10^q as an integer part and 64 bits after the point: the very
// quotient when `exact`, else below it by less than two units of the last
// bit.
struct Quotient {
    UInt128 whole;
    std::uint64_t fraction;
    bool exact;
};

// x * 2^t / 10^q, from 10^-q ~ M * 2^b: the product x * M shifted right by
// -(b + t + 64) bits. The truncated power is low by under 3x units of the
// product, which a shift of at least bit_length(x) + 2 bits makes less than
// one unit of the quotient's last bit; the shift's own truncation adds the
// other. Nothing when the shift is smaller or the quotient needs more than
// 128 bits before the point (neither happens for the formats' values).
std::optional<Quotient> quotient_of(UInt128 x, int t, const TenPower192& power) {
    const int shift = -(power.binary_exponent + t + 64);
    if (shift < x.bit_length() + 2) return std::nullopt;
    const Wide320 p = TimesSignificand(x, power);
    if (BitLength(p) > shift + 192) return std::nullopt;
    const bool exact = power.exact && ZeroBelow(p, shift);
    return Quotient{UInt128{WordAt(p, shift + 128), WordAt(p, shift + 64)}, WordAt(p, shift), exact};
}

// Whether an inexact quotient (the true one at most two units above) has the
// same integer part and is not an integer itself.
bool clear_of_integers(const Quotient& q) { return q.fraction >= 1 && q.fraction <= ~std::uint64_t{0} - 1; }

// The largest integer that reads back at or below the upper halfway point,
// or nothing when unsure.
std::optional<UInt128> last_within(const Quotient& upper, bool bound_reads_back) {
    if (upper.exact) return upper.fraction == 0 && !bound_reads_back ? upper.whole - UInt128{1} : upper.whole;
    if (!clear_of_integers(upper)) return std::nullopt;
    return upper.whole;
}

// The largest integer that does not read back at or below the lower halfway
// point, or nothing when unsure.
std::optional<UInt128> last_below(const Quotient& lower, bool bound_reads_back) {
    if (lower.exact) return lower.fraction == 0 && bound_reads_back ? lower.whole - UInt128{1} : lower.whole;
    if (!clear_of_integers(lower)) return std::nullopt;
    return lower.whole;
}

// How the quotient's fraction lies to one half: -1, 0 or 1, or nothing when
// an inexact one is too close to tell.
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
std::optional<int> fraction_to_half(const Quotient& q) {
    if (q.exact || q.fraction <= kHalf - 2 || q.fraction > kHalf) {
        return q.fraction < kHalf ? -1 : q.fraction > kHalf ? 1 : 0;
    }
    return std::nullopt;
}

// The decimal digits of x < 10^38.
constexpr int kMaxDigits = 38;
struct Digits {
    std::array<char, kMaxDigits> text;
    int size;
};

Digits digits_of(UInt128 x) {
    Digits d{};
    char* const first = d.text.data();
    if (x.hi == 0) {
        d.size = static_cast<int>(std::to_chars(first, first + kMaxDigits, x.lo).ptr - first);
        return d;
    }
    // Split at 10^19 (top bit set, as wide::div asks): the quotient and
    // remainder each fit in a word, the remainder with 19 digits.
    constexpr int kLowDigits = kDecimalDigitsPerWord;
    const std::uint64_t divisor = SmallPowerOfTen(kLowDigits);
    TAVOLIX_ASSERT(x.hi < divisor);
    const wide::DivResult parts = wide::div(x.hi, x.lo, divisor);
    char* const middle = std::to_chars(first, first + kMaxDigits, parts.quotient).ptr;
    char low[kLowDigits];
    const auto low_size = static_cast<std::size_t>(std::to_chars(low, low + kLowDigits, parts.remainder).ptr - low);
    std::memset(middle, '0', kLowDigits - low_size);
    std::memcpy(middle + kLowDigits - low_size, low, low_size);
    d.size = static_cast<int>(middle - first) + kLowDigits;
    return d;
}

// The digits right-aligned in `width` characters, zeros before them.
std::array<char, kMaxDigits> padded(const Digits& d, int width) {
    TAVOLIX_ASSERT(d.size <= width && width <= kMaxDigits);
    std::array<char, kMaxDigits> field{};
    std::memset(field.data(), '0', static_cast<std::size_t>(width - d.size));
    std::memcpy(field.data() + width - d.size, d.text.data(), static_cast<std::size_t>(d.size));
    return field;
}

}  // namespace

std::optional<DecimalDigits> ShortestDigitsFast(UInt128 m, int e, bool lower_gap_halved, bool even_code) {
    TAVOLIX_ASSERT(!m.is_zero() && m.bit_length() <= 113);
    // In units of 2^(e-2): the value and the halfway points above and below.
    const int t = e - 2;
    const UInt128 value = m << 2;
    const UInt128 upper = value + UInt128{2};
    const UInt128 lower = value - UInt128{lower_gap_halved ? 1u : 2u};
    // 10^q at most 2^e / 100 and above 2^e / 1000: the gap between the
    // halfway points, 2^e or three quarters of it, spans at least 75 units
    // of 10^q, and the quotients stay below 1000 * 2^113 < 2^123.
    const int q = FloorLog10Pow2(e) - 2;
    if (q < -kTenPower192Limit || q > kTenPower192Limit) return std::nullopt;
    const TenPower192 power = TenPowerTo192Bits(-q);
    const auto v = quotient_of(value, t, power);
    const auto hi = quotient_of(upper, t, power);
    const auto lo = quotient_of(lower, t, power);
    if (!v || !hi || !lo || (!v->exact && !clear_of_integers(*v))) return std::nullopt;
    // The integers that read back are those above `below` up to `top`; the
    // digits of the value's integer part start the text.
    const auto top = last_within(*hi, even_code);
    const auto below = last_below(*lo, even_code);
    if (!top || !below) return std::nullopt;
    const UInt128 whole = v->whole;
    const Digits top_digits_unpadded = digits_of(*top);
    const Digits value_digits_unpadded = digits_of(whole);
    const int width = top_digits_unpadded.size;
    const int value_digits = value_digits_unpadded.size;
    const auto& top_digits = top_digits_unpadded.text;
    const auto below_digits = padded(digits_of(*below), width);
    const auto value_field = padded(value_digits_unpadded, width);
    // A multiple of 10^j reads back when top and below differ above their
    // last j digits; j is the most that does, but no more than the value's
    // leading digit (10 would otherwise beat 8 for the value 8 in a format
    // whose neighbours are 4 and 16).
    const auto differ =
        std::mismatch(top_digits.begin(), top_digits.begin() + width, below_digits.begin()).first - top_digits.begin();
    TAVOLIX_ASSERT(differ < width);
    const int j = std::min(width - 1 - static_cast<int>(differ), value_digits - 1);
    const int kept = width - j;
    // The value's digits to 10^j rounded down, and one more: each reads back
    // when it lies within the bounds, which comes down to comparing the kept
    // digits.
    const auto keep = [&](const std::array<char, kMaxDigits>& f) {
        return std::string_view(f.data(), static_cast<std::size_t>(kept));
    };
    const bool down_reads_back = keep(value_field) > keep(below_digits);
    const bool up_reads_back = keep(value_field) < keep(top_digits);
    TAVOLIX_ASSERT(down_reads_back || up_reads_back);
    bool up = up_reads_back;
    if (down_reads_back && up_reads_back) {
        // Up when the rest -- the dropped digits and the fraction -- is more
        // than half of 10^j; on a tie, to an even last digit. An inexact
        // fraction is strictly between 0 and 1, so only the first dropped
        // digit counts then.
        int to_half = 0;
        if (j == 0) {
            const auto c = fraction_to_half(*v);
            if (!c) return std::nullopt;
            to_half = *c;
        } else {
            const auto rest = std::string_view(value_field.data() + kept, static_cast<std::size_t>(j));
            to_half = rest.front() < '5' ? -1 : rest.front() > '5' ? 1 : 0;
            if (to_half == 0 &&
                (v->fraction != 0 || !v->exact || rest.find_first_not_of('0', 1) != std::string_view::npos)) {
                to_half = 1;
            }
        }
        const bool last_odd = (value_field[static_cast<std::size_t>(kept - 1)] - '0') % 2 == 1;
        up = to_half > 0 || (to_half == 0 && last_odd);
    }
    const int leading_zeros = width - value_digits;
    DecimalDigits d;
    d.digits.assign(value_field.data() + leading_zeros, static_cast<std::size_t>(kept - leading_zeros));
    d.point = value_digits + q;
    if (up) RoundUpLastDigit(d);
    // No trailing zero: 10^(j+1) would have read back, or j is at the
    // leading digit; rounding up drops the nines it carries over.
    TAVOLIX_ASSERT(d.digits.back() != '0');
    return d;
}

}  // namespace tavolix
