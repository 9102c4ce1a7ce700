#include "parse_dec.hpp"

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
    return ext::to_double_bits(ext::div(ext::from_double_bits(running), ext::from_u64(10)));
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

    std::uint64_t running = 0;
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
            if (below_limit(running)) {
                running = times_ten_plus(running, static_cast<unsigned>(c - '0'));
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

    // Dividing zero leaves zero, so a long tail of digits costs nothing more.
    for (std::size_t i = 0; separator_seen && i < fraction_digits && running != 0; ++i) {
        running = divided_by_ten(running);
    }
    for (int e = parts.exponent; e > 0; --e) {
        if (below_limit(running)) {
            running = times_ten(running);
        } else {
            r.overflow = true;
        }
    }
    for (int e = parts.exponent; e < 0 && running != 0; ++e) running = divided_by_ten(running);

    if (!r.overflow) r.value = std::bit_cast<double>(r.negative ? running | kSignBit : running);
    return r;
}

}  // namespace tavolix
