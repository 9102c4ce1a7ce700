// The sentences and shortened numbers an inspection's views show.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "support/decimal_digits.hpp"
#include "tavolix/inspection/c_literals.hpp"
#include "tavolix/inspection/inspection_view.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {
namespace {

// Whether every character is a decimal digit: eight at a time, as the
// exact texts looked at run to thousands of digits, at every keystroke. In
// a word of characters below 0x80, one below '0' is the lowest to borrow
// when '0' is taken from each (those under it borrow nothing), and ends with
// its high bit set; one above '9' gains its high bit when 0x7F - '9' is
// added to each, with no carry out of any.
bool all_digits(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = kOnes * 0x80;
    std::size_t i = 0;
    for (; text.size() - i >= sizeof kOnes; i += sizeof kOnes) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (((word | (word - kOnes * '0') | (word + kOnes * (0x7F - '9'))) & kHighs) != 0) return false;
    }
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), IsDigit);
}

// An optional '-', digits, and at most one '.' between digits.
bool is_positional(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty() || !IsDigit(text.front()) || !IsDigit(text.back())) return false;
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return all_digits(text);
    return all_digits(text.substr(0, point)) && all_digits(text.substr(point + 1));
}

// The first place at or after `from` that holds no '0', or the end: eight
// characters at a time through a run of zeros (a subnormal's exact value
// has thousands before its first digit).
std::size_t past_zeros(std::string_view text, std::size_t from) {
    constexpr std::uint64_t kZeros = 0x3030303030303030u;  // "00000000"
    while (text.size() - from >= sizeof kZeros) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + from, sizeof word);
        if (word != kZeros) break;
        from += sizeof word;
    }
    while (from < text.size() && text[from] == '0') ++from;
    return from;
}

}  // namespace

std::string ShortDecimalText(std::string_view text, std::size_t digits) {
    if (text.size() <= kShortTextLength || !is_positional(text)) return std::string(text);
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::size_t integer_digits = point == std::string_view::npos ? text.size() : point;
    // The first significant digit, past the zeros and the point.
    std::size_t first = past_zeros(text, 0);
    if (first == point) first = past_zeros(text, point + 1);
    if (first == text.size()) return negative ? "-0" : "0";
    // The number is d.ddd * 10^exponent, its digits counted without the point.
    const auto place = static_cast<std::int64_t>(first < integer_digits ? first : first - 1);
    const auto exponent = static_cast<std::int64_t>(integer_digits) - 1 - place;
    std::string kept;
    kept.reserve(digits);
    std::size_t at = first;
    for (; at < text.size() && kept.size() < digits; ++at) {
        if (text[at] != '.') kept += text[at];
    }
    // Whether a digit other than zero lies past those kept: looked for from
    // the end, where an exact value's last digit is.
    const std::size_t last = text.find_last_not_of("0.");
    const bool dropped = last != std::string_view::npos && last >= at;
    if (!dropped) kept.erase(kept.find_last_not_of('0') + 1);
    const std::string more = dropped ? "\u2026" : "";
    const std::string sign = negative ? "-" : "";
    // Positional where the number reads as one: magnitudes from 10^-5 up
    // to the digits kept, as a person writes them.
    if (exponent >= -5 && exponent < static_cast<std::int64_t>(digits)) {
        const auto integer_places = static_cast<std::size_t>(std::max<std::int64_t>(exponent + 1, 0));
        if (kept.size() < integer_places) kept.resize(integer_places, '0');
        std::string out = sign;
        out += exponent < 0 ? "0" : kept.substr(0, integer_places);
        const std::string fraction =
            std::string(static_cast<std::size_t>(std::max<std::int64_t>(-exponent - 1, 0)), '0') +
            kept.substr(integer_places);
        if (!fraction.empty()) out += "." + fraction;
        return out + more;
    }
    std::string out = sign + kept.substr(0, 1);
    if (kept.size() > 1) out += "." + kept.substr(1);
    // As std::to_chars writes exponents: a sign and at least two digits.
    const std::string magnitude = DecimalText(std::llabs(exponent));
    return out + more + (exponent < 0 ? "e-" : "e+") + (magnitude.size() < 2 ? "0" : "") + magnitude;
}

std::string ReadingText(const InspectorInput& input, const FloatFormat& shown_in, Rounding rounding) {
    const std::string target = std::string(shown_in.name) + " " + RoundingName(rounding);
    switch (input.kind) {
        case InspectorInput::Kind::pattern:
            if (SameEncoding(input.source, shown_in)) return std::string("the ") + shown_in.name + " pattern";
            return std::string(IndefiniteArticle(input.source.name)) + " " + input.source.name +
                   " pattern, converted to " + target;
        case InspectorInput::Kind::hex_float: return "a hex-float, rounded to " + target;
        case InspectorInput::Kind::c_literal: {
            // The literal's value is its type's, as a compiler reads it.
            std::string type =
                std::string("a C literal of type ") + CTypeName(input.source) + " (" + input.source.name + ")";
            if (SameEncoding(input.source, shown_in)) return type;
            return type + ", converted to " + target;
        }
        case InspectorInput::Kind::decimal: break;
    }
    return "a decimal number, rounded to " + target;
}

}  // namespace tavolix
