#include "tavolix/legacy/parse_dec.hpp"

#include <bit>
#include <cfenv>

#include "legacy/working_format.hpp"
#include "support/decimal_digits.hpp"
#include "tavolix/format/binary64.hpp"

namespace tavolix {
namespace {

constexpr bool is_separator(char c) { return c == ',' || c == '.'; }

// The exponent mark, in either case: the reader folds case itself.
constexpr bool is_exponent_mark(char c) { return c == 'E' || c == 'e'; }

// The characters the reader looks at: digits, ',', '.', 'E', 'e', '-', '+'.
constexpr bool is_reader_character(char c) {
    return IsDigit(c) || is_separator(c) || is_exponent_mark(c) || c == '-' || c == '+';
}

// The running value is a non-negative double, kept as its bits.
bool below_limit(std::uint64_t running) { return running <= kDECLimitBits; }

// value*10 + d: the product is exact in the working format, the sum is
// rounded to 64 bits and then again to a double.
std::uint64_t times_ten_plus(std::uint64_t running, unsigned digit) {
    const ext::Ext product = ext::mul(ext::from_double_bits(running), ext::from_u64(10));
    return ext::to_double_bits(ext::add(product, ext::from_u64(digit)));
}

std::uint64_t times_ten(std::uint64_t running) { return times_ten_plus(running, 0); }

// Quotient rounded to 64 bits, then to a double (subnormal or zero if need be).
std::uint64_t divided_by_ten(std::uint64_t running) {
    return ext::to_double_bits(ext::div10(ext::from_double_bits(running)));
}

// The hardware may stand in for two of the working format's steps when it
// rounds to nearest (the reader's rounding; someone else's code may have
// changed the mode) and the numbers stay normal (so that no flush-to-zero
// mode can matter):
// - value*10 is exact in the working format, so its rounding to a double is
//   the one rounding of a hardware multiplication;
// - value/10 is rounded twice, to 64 bits and then to 53, yet never
//   differently from one correct rounding: the quotient of a 53-bit integer
//   by ten has a binary fraction of period four (0011...), so its bits 54 to
//   64 can never read 10000000000 or 01111111111, the only patterns where
//   the second rounding could turn the other way. A test checks this on
//   random doubles against the emulation.
bool hardware_rounds_to_nearest() { return std::fegetround() == FE_TONEAREST; }

constexpr int kBiasedFloorForHardware = 5;  // value >= 2^-1018: value/10 is still normal

std::uint64_t times_ten_fast(std::uint64_t running, bool hardware) {
    if (!hardware || binary64::biased_exponent(running) < kBiasedFloorForHardware) return times_ten(running);
    return std::bit_cast<std::uint64_t>(std::bit_cast<double>(running) * 10.0);
}

std::uint64_t divided_by_ten_times(std::uint64_t running, std::size_t count, bool hardware) {
    for (; count > 0 && running != 0; --count) {
        if (hardware && binary64::biased_exponent(running) >= kBiasedFloorForHardware) {
            running = std::bit_cast<std::uint64_t>(std::bit_cast<double>(running) / 10.0);
        } else {
            running = divided_by_ten(running);
        }
    }
    return running;
}

// While value*10+d stays below 2^63 the working format holds it exactly, so
// the two roundings of the general step reduce to one rounding of an integer
// to 53 significant bits; the result is the double's integer value.
constexpr std::uint64_t kSmallLimit = (std::uint64_t{1} << 63) / 10 - 1;
constexpr std::uint64_t kExactLimit = ((std::uint64_t{1} << 53) - 9) / 10;  // value*10+9 < 2^53

std::uint64_t rounded_to_double(std::uint64_t n) {
    const int shift = 64 - std::countl_zero(n) - 53;
    if (shift <= 0) return n;
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const std::uint64_t rest = n & ((half << 1) - 1);
    n -= rest;
    if (rest > half || (rest == half && (n & (half << 1)) != 0)) n += half << 1;
    return n;
}

// The exponent part, cut off the end of the text; all clear when the text
// has no 'E' among its last five characters.
struct ExponentPart {
    bool invalid = false;
    bool overflow = false;
    int value = 0;
};

ExponentPart cut_exponent(std::string_view& text) {
    ExponentPart part;
    if (text.size() < 3) return part;
    // The leftmost 'E' among the last five characters starts the exponent.
    const std::size_t window = text.size() < 5 ? text.size() : 5;
    std::size_t start = text.size();
    for (std::size_t i = text.size(); i-- > text.size() - window;) {
        if (is_exponent_mark(text[i])) start = i;
    }
    if (start == text.size()) return part;
    std::string_view digits = text.substr(start + 1);
    text = text.substr(0, start);

    if (digits.empty()) part.invalid = true;  // the text ended in 'E'
    bool negative = false;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 3) {
        // A sign with nothing behind it, or four or more characters, counts
        // as out of range rather than as a mistake.
        part.overflow = true;
        return part;
    }
    for (const char c : digits) {
        if (IsDigit(c)) {
            part.value = part.value * 10 + (c - '0');
        } else {
            part.invalid = true;
        }
    }
    if (negative) part.value = -part.value;
    return part;
}

}  // namespace

TDECParts SplitDEC(std::string_view text) {
    TDECParts parts;  // invalid, no overflow
    if (text.empty()) return parts;
    parts.invalid = false;
    for (const char c : text) parts.invalid |= !is_reader_character(c);
    if (parts.invalid) return parts;

    // One '+' is taken first, then one '-': "+-5" is minus five, "-+5" fails.
    if (text.front() == '+') {
        if (text.size() == 1) {
            parts.invalid = true;
        } else {
            text.remove_prefix(1);
        }
    }
    if (text.front() == '-') {
        if (text.size() == 1) {
            parts.invalid = true;
        } else {
            text.remove_prefix(1);
            parts.negative = true;
        }
    }

    const ExponentPart exponent = cut_exponent(text);
    parts.invalid = parts.invalid || exponent.invalid;
    parts.overflow = exponent.overflow;
    parts.exponent = exponent.value;
    parts.significand = text;
    return parts;
}

TDECReading ParseDEC(std::string_view text) {
    const TDECParts parts = SplitDEC(text);
    TDECReading r;
    r.invalid = parts.invalid;
    r.overflow = parts.overflow;
    r.negative = parts.negative;
    if (r.invalid) return r;

    std::uint64_t running = 0;  // bits of the running double, once it outgrows `small`
    std::uint64_t small = 0;    // the running value itself while below kSmallLimit
    bool is_small = true;
    bool separator_seen = false;
    std::size_t fraction_digits = 0;
    for (const char c : parts.significand) {
        if (is_separator(c)) {
            if (separator_seen) {
                r.invalid = true;
            } else {
                separator_seen = true;
                fraction_digits = 0;
            }
        } else if (IsDigit(c)) {
            const auto digit = static_cast<unsigned>(c - '0');
            if (is_small && small < kExactLimit) {
                small = small * 10 + digit;  // below 2^53: nothing to round
            } else if (is_small && small <= kSmallLimit) {
                small = rounded_to_double(small * 10 + digit);
            } else if (is_small) {
                is_small = false;
                running = times_ten_plus(ext::to_double_bits(ext::from_u64(small)), digit);
            } else if (below_limit(running)) {
                running = times_ten_plus(running, digit);
            } else {
                r.overflow = true;
            }
            ++fraction_digits;
        } else {
            r.invalid = true;  // a sign or 'E' where none may stand
        }
    }
    // The whole text is gone through even after a fault, so that the
    // overflow flag says the same whatever the fault's position.
    if (r.invalid) return r;
    // Exact: `small` is the value of a double (and below 2^63).
    if (is_small) running = std::bit_cast<std::uint64_t>(static_cast<double>(small));

    // Dividing zero leaves zero, so a long tail of digits costs nothing more.
    const bool hardware = (separator_seen || parts.exponent != 0) && hardware_rounds_to_nearest();
    if (separator_seen) running = divided_by_ten_times(running, fraction_digits, hardware);
    for (int e = parts.exponent; e > 0; --e) {
        if (below_limit(running)) {
            running = times_ten_fast(running, hardware);
        } else {
            r.overflow = true;
        }
    }
    if (parts.exponent < 0)
        running = divided_by_ten_times(running, static_cast<std::size_t>(-parts.exponent), hardware);

    if (!r.overflow) r.value = binary64::value_of(r.negative ? running | binary64::kSignMask : running);
    return r;
}

}  // namespace tavolix
