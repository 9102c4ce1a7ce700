// A value named where people compare numbers with it (an ulp, a limit, a
// data line's comment): exact when its exact text is short.
#include <algorithm>
#include <string>

#include "exact/float_text_decimal.hpp"
#include "tavolix/exact/float_text.hpp"

namespace tavolix {
namespace {

// An upper bound on the significant digits of m * 2^e, m odd: for e < 0 the
// digits of m * 5^-e, of which 5^-e alone has more than 0.69 * -e; for e >= 0
// those of the integer m * 2^e, which ends in no zero. Cheap, and loose only
// by a digit or two, which decides nothing near the limit that matters.
bool may_be_short(const ExactBinary& v) {
    if (v.significand.is_zero()) return true;
    int shift = 0;
    while (!v.significand.bit(shift)) ++shift;
    const int e = v.exponent + shift;
    const int bits = v.significand.bit_length() - shift;
    // 10 digits per 33 bits is below log10(2), so the bound never misses a short one.
    if (e < 0) return -e * 69 / 100 <= kNamedValueDigits;
    return (bits + e) * 10 / 33 <= kNamedValueDigits;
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

}  // namespace

std::string NamedValueText(const FloatFormat& format, UInt128 bits) {
    const auto value = ValueOf(format, bits);
    if (!value || !may_be_short(*value)) return ShortestText(format, bits);
    const std::string exact = ExactDecimalText(*value);
    if (exact.empty() || significant_digits(exact) > kNamedValueDigits) return ShortestText(format, bits);
    return in_shortest_notation(exact);
}

}  // namespace tavolix
