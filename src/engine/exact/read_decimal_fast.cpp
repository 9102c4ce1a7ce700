#include "exact/read_decimal_fast.hpp"

#include <cstdint>
#include <string_view>

#include "exact/ten_powers.hpp"
#include "support/assert.hpp"
#include "support/wide.hpp"

namespace tavolix {
namespace {

// 10^38 < 2^127: the most digits a 128-bit integer always holds.
constexpr std::size_t kMaxDigits = kShortDecimalDigits;

std::uint64_t word_of_digits(std::string_view digits) {
    std::uint64_t w = 0;
    for (const char c : digits) w = w * 10 + static_cast<std::uint64_t>(c - '0');
    return w;
}

// x * m + a, or nothing when it needs more than 128 bits.
std::optional<UInt128> times_plus(UInt128 x, std::uint64_t m, std::uint64_t a) {
    const UInt128 low = wide::mul(x.lo, m);
    const UInt128 high = wide::mul(x.hi, m);
    if (high.hi != 0) return std::nullopt;
    UInt128 r{high.lo + low.hi, low.lo};
    if (r.hi < low.hi) return std::nullopt;
    const UInt128 sum = r + UInt128{a};
    if (sum < r) return std::nullopt;
    return sum;
}

UInt128 integer_of(std::string_view digits) {
    TAVOLIX_ASSERT(digits.size() <= kMaxDigits);
    if (digits.size() <= kDecimalDigitsPerWord) return UInt128{word_of_digits(digits)};
    const std::size_t rest = digits.size() - kDecimalDigitsPerWord;
    return *times_plus(UInt128{word_of_digits(digits.substr(0, kDecimalDigitsPerWord))},
                       SmallPowerOfTen(static_cast<int>(rest)), word_of_digits(digits.substr(kDecimalDigitsPerWord)));
}

// x / d with the remainder, for d below 2^64.
struct Division {
    UInt128 quotient;
    std::uint64_t remainder;
};

Division divided(UInt128 x, std::uint64_t d) {
    TAVOLIX_ASSERT(d != 0);
    if (x.hi == 0) return {UInt128{x.lo / d}, x.lo % d};
    // Long division by words, the divisor normalised for wide::div.
    const int shift = std::countl_zero(d);
    const std::uint64_t dn = d << shift;
    const auto step = [&](std::uint64_t hi, std::uint64_t lo) {
        // (hi:lo) / d with hi < d, scaled by 2^shift throughout.
        const std::uint64_t nh = shift == 0 ? hi : (hi << shift) | (lo >> (64 - shift));
        return wide::div(nh, lo << shift, dn);
    };
    const wide::DivResult top = step(0, x.hi);
    const wide::DivResult bottom = step(top.remainder >> shift, x.lo);
    return {UInt128{top.quotient, bottom.quotient}, bottom.remainder >> shift};
}

// 5^55 < 2^128: no 128-bit integer has more factors of five.
constexpr int kMaxFives = 55;

// x * 5^n when it fits in 128 bits.
std::optional<UInt128> times_power_of_five(UInt128 x, int n) {
    for (; n > 0; n -= kFivesPerWord) {
        const auto r = times_plus(x, SmallPowerOfFive(std::min(n, kFivesPerWord)), 0);
        if (!r) return std::nullopt;
        x = *r;
    }
    return x;
}

// x / 5^n when 5^n divides x.
std::optional<UInt128> divided_by_power_of_five(UInt128 x, int n) {
    if (n > kMaxFives) return std::nullopt;
    for (; n > 0; n -= kFivesPerWord) {
        const Division d = divided(x, SmallPowerOfFive(std::min(n, kFivesPerWord)));
        if (d.remainder != 0) return std::nullopt;
        x = d.quotient;
    }
    return x;
}

// Bits of the value kept for the rounding: at least the precision of every
// format plus two, and room below 2^128 for the rounding's own steps.
constexpr int kKeptBits = 126;
// The truncated power is low by under 3 units, so the product is low by
// under 3 * digits < 2^(bit_length(digits) + 2); the kept bits start at
// least 191 + bit_length(digits) - kKeptBits bits up, so the error there is
// below 2^(-kErrorBits).
constexpr int kErrorBits = 191 - kKeptBits - 2;
static_assert(kErrorBits > 0 && kErrorBits < 64, "the rest's top bits are read from one word");

// The leading kKeptBits of a product, from bit `shift` up: the value is
// kept + f with f from rest / 2^shift up to less than 2^(-kErrorBits) more
// (nothing more when the power is exact). f may reach 1 only when the
// rest's top bits are all ones.
struct Leading {
    UInt128 kept;
    bool rest_zero;
    bool may_carry;
};

Leading leading_of(const Wide320& product, int shift, bool power_exact) {
    const std::uint64_t top_of_rest = WordAt(product, shift - 64) >> (64 - kErrorBits);
    return {UInt128{WordAt(product, shift + 64), WordAt(product, shift)}, ZeroBelow(product, shift),
            !power_exact && top_of_rest == (std::uint64_t{1} << kErrorBits) - 1};
}

}  // namespace

std::optional<UInt128> DecimalToFormatFast(const FloatFormat& format, const DecimalNumber& number,
                                           ConversionPolicy policy, RoundingFlags* flags) {
    const Rounding direction = policy.rounding;
    const Overflow overflow = policy.overflow;
    if (number.digits.empty()) return std::nullopt;
    // Beyond 38 digits, the first 38 and whether any digit after them is
    // nonzero: then the value lies strictly between those digits and one
    // more in their last place.
    std::string_view text = number.digits;
    ShortDecimal d{number.negative, UInt128{}, number.exponent, number.tail_nonzero};
    if (text.size() > kMaxDigits) {
        d.tail = d.tail || text.find_first_not_of('0', kMaxDigits) != std::string_view::npos;
        d.exponent += static_cast<std::int64_t>(text.size() - kMaxDigits);
        text = text.substr(0, kMaxDigits);
    }
    if (d.exponent < -kTenPower192Limit || d.exponent > kTenPower192Limit) return std::nullopt;
    d.digits = integer_of(text);
    return ShortDecimalToFormat(format, d, {direction, overflow}, flags);
}

std::optional<UInt128> ShortDecimalToFormat(const FloatFormat& format, const ShortDecimal& number,
                                            ConversionPolicy policy, RoundingFlags* flags) {
    const Rounding direction = policy.rounding;
    const Overflow overflow = policy.overflow;
    if (number.digits.is_zero() || number.exponent < -kTenPower192Limit || number.exponent > kTenPower192Limit)
        return std::nullopt;
    const UInt128 digits = number.digits;
    const bool tail = number.tail;
    const int k = static_cast<int>(number.exponent);
    if (!tail) {
        // digits * 10^k = digits * 5^k * 2^k: exact on 128 bits when 5^k
        // fits beside the digits, or when 5^-k divides them.
        const auto exact = k >= 0 ? times_power_of_five(digits, k) : divided_by_power_of_five(digits, -k);
        if (exact) return RoundToFormat(format, number.negative, *exact, k, false, {direction, overflow}, flags);
    }

    const TenPower192 power = TenPowerTo192Bits(k);
    const Wide320 product = TimesSignificand(digits, power);
    const int shift = BitLength(product) - kKeptBits;
    TAVOLIX_ASSERT(shift >= 64);
    const Leading low = leading_of(product, shift, power.exact);  // of the digits as they stand
    if (low.may_carry) return std::nullopt;
    if (tail) {
        // The value lies strictly between digits * 10^k and one more in the
        // last digit: when the values just inside both ends round alike,
        // with the same flags, so does every value between them.
        const Wide320 upper = TimesSignificand(digits + UInt128{1}, power);
        const int upper_shift = BitLength(upper) - kKeptBits;
        Leading high = leading_of(upper, upper_shift, power.exact);
        if (high.may_carry) return std::nullopt;
        // An exact end on the kept bits: the values just inside lie below it.
        if (high.rest_zero && power.exact) high.kept = high.kept - UInt128{1};
        const auto low_end = [&](bool negative, Rounding d, RoundingFlags* f) {
            return RoundToFormat(format, negative, low.kept, power.binary_exponent + shift, true, {d, overflow}, f);
        };
        const auto high_end = [&](bool negative, Rounding d, RoundingFlags* f) {
            return RoundToFormat(format, negative, high.kept, power.binary_exponent + upper_shift, true, {d, overflow},
                                 f);
        };
        RoundingFlags low_flags, high_flags;
        const UInt128 from_low = low_end(number.negative, direction, &low_flags);
        if (from_low != high_end(number.negative, direction, &high_flags) || low_flags != high_flags) {
            return std::nullopt;
        }
        // Magnitudes truncated alike have no value of the format between
        // them: the value is no such value, and the reading inexact.
        if (low_end(false, Rounding::toward_zero, nullptr) != high_end(false, Rounding::toward_zero, nullptr)) {
            return std::nullopt;
        }
        if (flags) {
            // Added to what the caller's flags hold already, as RoundToFormat does.
            flags->overflow = flags->overflow || low_flags.overflow;
            flags->underflow = flags->underflow || low_flags.underflow;
            flags->inexact = flags->inexact || low_flags.inexact;
            flags->out_of_range = flags->out_of_range || low_flags.out_of_range;
        }
        return from_low;
    }
    // A power that is not exact lies strictly below 10^k, so the value lies
    // strictly above the kept bits; an exact one leaves the rest as it is.
    const bool sticky = !power.exact || !low.rest_zero;
    return RoundToFormat(format, number.negative, low.kept, power.binary_exponent + shift, sticky,
                         {direction, overflow}, flags);
}

}  // namespace tavolix
