// The error of a stored value against the decimal number typed: absolute
// and in units in the last place exactly, relative rounded.
#include <algorithm>
#include <charconv>
#include <cstdint>

#include "exact/big_unsigned.hpp"
#include "exact/float_text_decimal.hpp"
#include "exact/ten_powers.hpp"
#include "support/assert.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/format/float_round.hpp"

namespace tavolix {
namespace {

// The relative error's significant digits: 17 tell any two binary64 values
// apart, and they fit a 64-bit integer with room to spare.
constexpr std::uint64_t kSeventeenDigitsLow = 10'000'000'000'000'000;    // 10^16
constexpr std::uint64_t kSeventeenDigitsHigh = 100'000'000'000'000'000;  // 10^17
constexpr int kSeventeenDigitsPower = 16;
// Quotients stay below 2^kQuotientBits: more than 10^17 needs.
constexpr int kQuotientBits = 61;

bool within_reach(const DecimalNumber& typed) {
    if (typed.digits.empty()) return true;
    const std::int64_t magnitude = typed.exponent + static_cast<std::int64_t>(typed.digits.size());
    return magnitude >= -kErrorTextDecimalLimit && magnitude <= kErrorTextDecimalLimit;
}

// stored - typed exactly, as n / (2^binary_places * 10^decimal_places) with
// the smallest such places that make both integers: the stored value's
// binary fraction and the typed number's decimal one. Working on this
// integer, the texts need no power of five as large as the binary places.
struct Difference {
    bool negative = false;  // never for zero
    BigUnsigned n;
    int binary_places = 0;
    int decimal_places = 0;
    BigUnsigned typed;  // |typed| over the same denominator
};

// Only for a number within reach: its places then stay below
// kErrorTextDecimalLimit + kMaxSignificantDigits.
Difference difference_of(const ExactBinary& stored, const DecimalNumber& typed) {
    Difference d;
    d.binary_places = std::max(0, -stored.exponent);
    d.decimal_places = typed.exponent < 0 ? static_cast<int>(-typed.exponent) : 0;
    BigUnsigned a(stored.significand);
    a.shift_left(stored.exponent + d.binary_places);
    a.multiply_by_power_of_ten(d.decimal_places);
    d.typed = IntegerOfDigits(typed.digits);
    d.typed.multiply_by_power_of_ten(static_cast<int>(typed.exponent) + d.decimal_places);
    d.typed.shift_left(d.binary_places);
    // a - b with a and b signed; a zero difference is never negative.
    const bool a_negative = stored.negative && !stored.significand.is_zero();
    const bool b_negative = typed.negative && !d.typed.is_zero();
    if (a_negative != b_negative) {
        d.n = std::move(a);
        d.n.add(d.typed);
        d.negative = a_negative;
    } else if (compare(a, d.typed) >= 0) {
        d.n = std::move(a);
        d.n.subtract(d.typed);
        d.negative = a_negative;
    } else {
        d.n = d.typed;
        d.n.subtract(a);
        d.negative = !a_negative;
    }
    if (d.n.is_zero()) d.negative = false;
    return d;
}

// floor(n / m) for a quotient below 2^kQuotientBits; n keeps the remainder.
std::uint64_t divide_bounded(BigUnsigned& n, const BigUnsigned& m) {
    TAVOLIX_ASSERT(n.bit_length() - m.bit_length() < kQuotientBits);
    return n.divide_to_128(m).lo;
}

// An attempt at 17 digits: floor(n/m * 10^w) against [10^16, 10^17).
struct Attempt {
    int miss = 0;              // -1 below the range, +1 at or above it, 0 within
    std::uint64_t digits = 0;  // within: the quotient rounded to nearest, ties to even
};

Attempt seventeen_digits(const BigUnsigned& n, const BigUnsigned& m, int w) {
    BigUnsigned num = n;
    BigUnsigned den = m;
    if (w >= 0) {
        num.multiply_by_power_of_ten(w);
    } else {
        den.multiply_by_power_of_ten(-w);
    }
    // At least 2^60, beyond 10^17, without dividing.
    if (num.bit_length() - den.bit_length() >= kQuotientBits) return {1, 0};
    std::uint64_t q = divide_bounded(num, den);
    if (q < kSeventeenDigitsLow) return {-1, 0};
    if (q >= kSeventeenDigitsHigh) return {1, 0};
    num.shift_left(1);
    const int c = compare(num, den);
    if (c > 0 || (c == 0 && q % 2 == 1)) ++q;
    return {0, q};
}

// n / m rounded to 17 significant digits, "d.dddddddddddddddde-xx", with a
// minus sign when `negative`; n and m not zero.
std::string rounded_ratio_text(bool negative, const BigUnsigned& n, const BigUnsigned& m) {
    // log10(n / m) within two: from the difference of the binary lengths.
    const int estimate = FloorLog10Pow2(n.bit_length() - m.bit_length());
    // The power of ten that brings n / m to 17 digits; a miss
    // moves it one step toward them, and never back (a tenth of a quotient at
    // or above 10^17 is at least 10^16, ten times one below 10^16 is below
    // 10^17), so that the estimate's error bounds the steps.
    int power = kSeventeenDigitsPower - estimate;
    Attempt attempt;
    while ((attempt = seventeen_digits(n, m, power)).miss != 0) power -= attempt.miss;
    int exponent = kSeventeenDigitsPower - power;
    std::uint64_t digits = attempt.digits;
    if (digits == kSeventeenDigitsHigh) {  // rounded up to the next power of ten
        digits = kSeventeenDigitsLow;
        ++exponent;
    }
    char buffer[24];
    const std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, digits).ptr);
    std::string ratio = negative ? "-" : "";
    ratio += text.front();
    ratio += '.';
    ratio.append(text, 1);
    return ratio + ExponentText(exponent);
}

std::string relative_text(const Difference& d) {
    if (d.n.is_zero()) return "0";
    if (d.typed.is_zero()) return {};  // no relative error against zero
    return rounded_ratio_text(d.negative, d.n, d.typed);
}

}  // namespace

StoredError ErrorOfStored(const FloatFormat& format, UInt128 bits, const DecimalNumber& typed) {
    StoredError error;
    error.exact = !typed.tail_nonzero;
    const auto stored = ValueOf(format, bits);
    if (!stored || !within_reach(typed)) return error;
    TAVOLIX_ASSERT(typed.digits.size() <= kMaxSignificantDigits);
    const Difference d = difference_of(*stored, typed);
    error.absolute = ScaledBinaryText(d.negative, d.n, d.binary_places, d.decimal_places);
    const int ulp = UnitInLastPlace(format, bits).exponent;
    error.ulps = ScaledBinaryText(d.negative, d.n, d.binary_places + ulp, d.decimal_places);
    error.relative = relative_text(d);
    return error;
}

}  // namespace tavolix
