#include "parse_dec.hpp"

#include <bit>

#include "extended.hpp"

namespace tavolix {
namespace {

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_separator(char c) { return c == ',' || c == '.'; }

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

// `count` divisions by ten, each rounded to 64 bits and then to a double.
// Away from the subnormal range the double is kept as significand and
// biased exponent between the steps, and each step is the working format's
// division by ten written out on integers; the last steps near the
// subnormals go through the general path.
std::uint64_t divided_by_ten_times(std::uint64_t bits, std::size_t count) {
    constexpr std::uint64_t kHidden = std::uint64_t{1} << 52;
    constexpr std::uint64_t kTenth = 0x1999999999999999u;  // 2^64 = 10 * kTenth + 6
    constexpr int kFastBelow = 64;                         // a step lowers the exponent by at most 4
    while (count > 0 && bits != 0) {
        int biased = static_cast<int>(bits >> 52);
        if (biased <= kFastBelow) {
            bits = divided_by_ten(bits);
            --count;
            continue;
        }
        std::uint64_t m = (bits & (kHidden - 1)) | kHidden;
        for (; count > 0 && biased > kFastBelow; --count) {
            // The 125-bit quotient (m * 2^11 * 2^64) / 10, normalised to 64 bits.
            const std::uint64_t s = m << 11;
            const std::uint64_t hi = s / 10, r = s % 10;
            const std::uint64_t lo = r * kTenth + (6 * r) / 10;
            const int lz = std::countl_zero(hi);
            std::uint64_t kept = (hi << lz) | (lo >> (64 - lz));
            const std::uint64_t below = lo << lz;
            biased -= lz;
            // First rounding: to the 64-bit significand.
            if (below > (std::uint64_t{1} << 63) ||
                (below == (std::uint64_t{1} << 63) && ((6 * r) % 10 != 0 || (kept & 1) != 0))) {
                if (++kept == 0) {
                    kept = std::uint64_t{1} << 63;
                    ++biased;
                }
            }
            // Second rounding: to the double's 53 bits.
            m = kept >> 11;
            const std::uint64_t guard = kept & 0x7FF;
            if (guard > 0x400 || (guard == 0x400 && (m & 1) != 0)) {
                if (++m == (kHidden << 1)) {
                    m = kHidden;
                    ++biased;
                }
            }
        }
        bits = (static_cast<std::uint64_t>(biased - 1) << 52) + m;
    }
    return bits;
}

// While value*10+d stays below 2^63 the working format holds it exactly, so
// the two roundings of the general step reduce to one rounding of an integer
// to 53 significant bits; the result is the double's integer value.
constexpr std::uint64_t kSmallLimit = (std::uint64_t{1} << 63) / 10 - 1;

std::uint64_t rounded_to_double(std::uint64_t n) {
    const int shift = 64 - std::countl_zero(n) - 53;
    if (shift <= 0) return n;
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const std::uint64_t rest = n & ((half << 1) - 1);
    n -= rest;
    if (rest > half || (rest == half && (n & (half << 1)) != 0)) n += half << 1;
    return n;
}

// The exponent part, cut off the end of the text. `present` is false when the
// text has no 'E' among its last five characters.
struct ExponentPart {
    bool present = false;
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
        if (text[i] == 'E') start = i;
    }
    if (start == text.size()) return part;
    part.present = true;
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
        if (is_digit(c)) {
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
    for (const char c : text) {
        if (!(is_digit(c) || is_separator(c) || c == 'E' || c == '-' || c == '+')) parts.invalid = true;
    }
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
        } else if (is_digit(c)) {
            const auto digit = static_cast<unsigned>(c - '0');
            if (is_small && small <= kSmallLimit) {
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
    if (is_small) running = ext::to_double_bits(ext::from_u64(small));  // exact: a double's value

    // Dividing zero leaves zero, so a long tail of digits costs nothing more.
    if (separator_seen) running = divided_by_ten_times(running, fraction_digits);
    for (int e = parts.exponent; e > 0; --e) {
        if (below_limit(running)) {
            running = times_ten(running);
        } else {
            r.overflow = true;
        }
    }
    if (parts.exponent < 0) running = divided_by_ten_times(running, static_cast<std::size_t>(-parts.exponent));

    if (!r.overflow) r.value = std::bit_cast<double>(r.negative ? running | kSignBit : running);
    return r;
}

}  // namespace tavolix
