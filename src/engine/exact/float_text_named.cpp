// A value named where people compare numbers with it (an ulp, a limit, a
// data line's comment): exact when its exact text is short.
#include <algorithm>
#include <bit>
#include <optional>
#include <string>

#include <charconv>

#include "exact/float_text_decimal.hpp"
#include "exact/ten_powers.hpp"
#include "support/wide.hpp"
#include "tavolix/exact/float_text.hpp"

namespace tavolix {
namespace {

// Whether m * 2^e (m odd) may have at most kNamedValueDigits significant
// digits, told cheaply, never missing one that has: for e < 0 the digits of
// m * 5^-e, of which 5^-e alone has more than 0.69 * -e; for e >= 0 those of
// m * 2^e less its trailing zeros, one for each factor 5 of m (up to e),
// which for m of two words are at most 48.
bool may_be_short(const ExactBinary& v) {
    if (v.significand.is_zero()) return true;
    int shift = 0;
    while (!v.significand.bit(shift)) ++shift;
    const int e = v.exponent + shift;
    if (e < 0) return -e * 69 / 100 <= kNamedValueDigits;
    // 10 digits per 33 bits is below log10(2); 48 zeros at most.
    const int bits = v.significand.bit_length() - shift;
    return (bits + e) * 10 / 33 - 48 <= kNamedValueDigits;
}

std::size_t significant_digits(std::string_view text) {
    const std::size_t first = text.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;
    const std::size_t last = text.find_last_of("123456789");
    const std::size_t count = last - first + 1;
    const std::size_t point = text.find('.');
    return point != std::string_view::npos && point > first && point < last ? count - 1 : count;
}

// The exact text in the shorter of fixed and scientific notation, as the
// shortest texts are written (fixed when both are as long).
std::string in_shortest_notation(const std::string& fixed) {
    const bool negative = fixed.front() == '-';
    const std::string_view magnitude = std::string_view(fixed).substr(negative ? 1 : 0);
    const std::size_t first = magnitude.find_first_of("123456789");
    if (first == std::string_view::npos) return fixed;
    const std::size_t point = std::min(magnitude.find('.'), magnitude.size());
    std::string digits;
    for (const char c : magnitude.substr(first))
        if (c != '.') digits += c;
    digits.erase(digits.find_last_not_of('0') + 1);
    const int exponent = static_cast<int>(point) - static_cast<int>(first) - (first < point ? 1 : 0);
    std::string scientific = negative ? "-" : "";
    scientific += digits.front();
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    scientific += ExponentText(exponent);
    return scientific.size() < fixed.size() ? scientific : fixed;
}

// 10^20, the first number of more significant digits than a named value
// shows: below it, two words hold any product that matters.
constexpr UInt128 kTenTo20{5, 0x6BC75E2D63100000};  // 100000000000000000000

// The exact text of m * 2^e (m odd) on machine words, where it is short and
// the words hold it: m * 5^-e over 10^-e, or m * 2^e; nothing otherwise.
std::optional<std::string> short_exact_text(bool negative, std::uint64_t m,
                                            int e) {  // NOLINT(readability-function-cognitive-complexity)
    UInt128 digits;
    int places = 0;
    int zeros = 0;  // trailing zeros of an integer
    if (e < 0) {
        if (-e > 27 || m >= (std::uint64_t{1} << 63)) return std::nullopt;  // 5^27 < 2^63: the product fits
        digits = wide::mul(m, SmallPowerOfFive(-e));
        places = -e;
    } else {
        // m * 2^e ends in a zero for each factor 5 of m, as far as e goes.
        while (zeros < e && m % 5 == 0) {
            m /= 5;
            ++zeros;
        }
        if (e - zeros + 64 - std::countl_zero(m) > 67) return std::nullopt;  // 2^67 > 10^20: too many digits
        digits = UInt128{m} << (e - zeros);
    }
    if (digits >= kTenTo20) return std::nullopt;
    // At most 20 digits: the last split off by hand so that the rest fits a word.
    char text[24];
    std::uint64_t rest = digits.lo;
    char last = 0;
    if (digits.hi != 0) {
        // (hi * 2^64 + lo) / 10 with 2^64 = 10 * 1844674407370955161 + 6, hi < 6.
        const std::uint64_t lo_tens = digits.lo / 10, lo_unit = digits.lo % 10;
        rest = digits.hi * 1844674407370955161u + lo_tens + (digits.hi * 6 + lo_unit) / 10;
        last = static_cast<char>('0' + (digits.hi * 6 + lo_unit) % 10);
    }
    char* end = std::to_chars(text, text + sizeof text, rest).ptr;
    if (last != 0) *end++ = last;
    const std::string_view d(text, static_cast<std::size_t>(end - text));
    std::string fixed = negative ? "-" : "";
    const auto n = static_cast<int>(d.size());
    if (places == 0) {
        fixed.append(d).append(static_cast<std::size_t>(zeros), '0');
    } else if (n > places) {
        fixed.append(d.substr(0, static_cast<std::size_t>(n - places)))
            .append(".")
            .append(d.substr(static_cast<std::size_t>(n - places)));
    } else {
        fixed.append("0.").append(static_cast<std::size_t>(places - n), '0').append(d);
    }
    return fixed;
}

}  // namespace

std::string NamedValueText(const FloatFormat& format, UInt128 bits) {
    const auto value = ValueOf(format, bits);
    if (!value || !may_be_short(*value)) return ShortestText(format, bits);
    if (value->significand.is_zero()) return ShortestText(format, bits);
    if (value->significand.hi == 0) {
        int shift = std::countr_zero(value->significand.lo);
        const std::uint64_t odd = value->significand.lo >> shift;
        if (const auto text = short_exact_text(value->negative, odd, value->exponent + shift))
            return in_shortest_notation(*text);
    }
    const std::string exact = ExactDecimalText(*value);
    if (exact.empty() || significant_digits(exact) > kNamedValueDigits) return ShortestText(format, bits);
    return in_shortest_notation(exact);
}

}  // namespace tavolix
