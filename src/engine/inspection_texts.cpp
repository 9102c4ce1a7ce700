// The sentences and shortened numbers an inspection's views show.
#include <algorithm>
#include <cstdlib>

#include "tavolix/c_literals.hpp"
#include "tavolix/describe.hpp"
#include "tavolix/inspection_view.hpp"

namespace tavolix {
namespace {

// Builds the texts shown beside an inspected value: a shortened decimal, a sentence on how the
// input was read, and the reason a text was refused. ShortDecimalText works on characters alone,
// so no binary rounding enters, and it leaves alone what is_positional does not accept.
// ReadingText and RefusalOf choose their sentence by the kind of input or reading, and name the
// format in its own terms.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// An optional '-', digits, and at most one '.' between digits.
bool is_positional(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    // Digits are required at both ends, so "-", ".5" and "5." are all turned down.
    if (text.empty() || !is_digit(text.front()) || !is_digit(text.back())) return false;
    bool point = false;
    for (const char c : text) {
        if (c == '.') {
            if (point) return false;
            point = true;
        } else if (!is_digit(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string ShortDecimalText(std::string_view text, std::size_t digits) {
    if (text.size() <= kShortTextLength || !is_positional(text)) return std::string(text);
    std::string sign;
    if (text.front() == '-') {
        sign = "-";
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::size_t integer_digits = point == std::string_view::npos ? text.size() : point;
    std::string all(text.substr(0, integer_digits));
    if (point != std::string_view::npos) all += text.substr(point + 1);
    const std::size_t first = all.find_first_not_of('0');
    // A zero keeps its sign: "-0.000" becomes "-0".
    if (first == std::string::npos) return std::string(sign) + "0";
    // The power of ten of the first significant digit. For "0.00123" there is 1 integer digit and
    // first is 3, so the exponent is 1 - 1 - 3 = -3.
    const auto exponent = static_cast<std::int64_t>(integer_digits) - 1 - static_cast<std::int64_t>(first);
    std::string kept = all.substr(first, digits);
    // Digits are cut off, not rounded. Only a nonzero digit among those cut earns the ellipsis;
    // otherwise the value is still exact and its trailing zeros can go.
    const bool dropped = all.find_first_not_of('0', first + kept.size()) != std::string::npos;
    if (!dropped) kept.erase(kept.find_last_not_of('0') + 1);
    const std::string more = dropped ? "\u2026" : "";
    // Positional where the number reads as one: magnitudes from 10^-5 up
    // to the digits kept, as a person writes them.
    if (exponent >= -5 && exponent < static_cast<std::int64_t>(digits)) {
        const auto integer_places = static_cast<std::size_t>(std::max<std::int64_t>(exponent + 1, 0));
        // Puts back zeros trimmed above: 1200 was kept as "12" but needs 4 integer places. It also
        // keeps the substr calls below in range.
        if (kept.size() < integer_places) kept.resize(integer_places, '0');
        std::string out = sign;
        out += exponent < 0 ? "0" : kept.substr(0, integer_places);
        // An exponent of -3 puts two zeros before the kept digits, giving 0.00123.
        const std::string fraction =
            std::string(static_cast<std::size_t>(std::max<std::int64_t>(-exponent - 1, 0)), '0') +
            kept.substr(integer_places);
        if (!fraction.empty()) out += "." + fraction;
        return out + more;
    }
    // Reached, for example, by 1234.5 cut to 3 digits: its exponent 3 is not below 3, so it
    // becomes 1.23…e+03, with the ellipsis before the exponent.
    std::string out = sign + kept.substr(0, 1);
    if (kept.size() > 1) out += "." + kept.substr(1);
    // As std::to_chars writes exponents: a sign and at least two digits.
    const std::string magnitude = DecimalText(std::llabs(exponent));
    return out + more + (exponent < 0 ? "e-" : "e+") + (magnitude.size() < 2 ? "0" : "") + magnitude;
}

// The source is read only for patterns and C literals, which must have one. When its encoding is
// that of the format shown, no conversion is mentioned.
std::string ReadingText(const InspectorInput& input, const FloatFormat& shown_in, Rounding rounding) {
    const std::string target = std::string(shown_in.name) + " " + RoundingName(rounding);
    switch (input.kind) {
        case InspectorInput::Kind::pattern:
            if (SameEncoding(*input.source, shown_in)) return std::string("the ") + shown_in.name + " pattern";
            return std::string("a ") + input.source->name + " pattern, converted to " + target;
        case InspectorInput::Kind::hex_float: return "a hex-float, rounded to " + target;
        case InspectorInput::Kind::c_literal: {
            // The literal's value is its type's, as a compiler reads it.
            std::string type =
                std::string("a C literal of type ") + CTypeName(*input.source) + " (" + input.source->name + ")";
            if (SameEncoding(*input.source, shown_in)) return type;
            return type + ", converted to " + target;
        }
        case InspectorInput::Kind::decimal: break;
    }
    return "a decimal number, rounded to " + target;
}

// The NUL test precedes the switch, so it holds for every reading.
Refusal RefusalOf(const FloatFormat& format, std::string_view text, InputReading reading) {
    const std::string digits =
        DecimalText(format.hex_digits()) + (format.hex_digits() == 1 ? " hexadecimal digit" : " hexadecimal digits");
    if (text.find('\0') != std::string_view::npos) return {"not_a_number", "not a number: it holds a NUL character"};
    switch (reading) {
        case InputReading::pattern: return {"not_hex_digits", "not " + digits + " (read as hex digits only)"};
        case InputReading::decimal: return {"not_decimal", "not a decimal number (read as a decimal only)"};
        case InputReading::any: break;
    }
    // Mentions 0x only where the format's bare digits are not taken as a pattern.
    const std::string pattern = PatternNeedsPrefix(format) ? "0x and " + digits : digits;
    return {"not_a_number", "neither " + pattern + ", a hex-float, a decimal number nor a C literal"};
}

}  // namespace tavolix
