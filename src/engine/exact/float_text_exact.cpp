// The exact decimal value of a pattern: every digit, positional notation.
#include <algorithm>

#include "exact/float_text_decimal.hpp"
#include "support/assert.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/format/special_texts.hpp"

namespace tavolix {

std::string PositionalText(bool negative, std::string_view digits, int places) {
    TAVOLIX_ASSERT(places >= 0);
    // For empty or all-zero digits the search gives npos, which min cuts to the size, so nothing
    // is left and the zero case below takes over.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty()) return negative ? "-0" : "0";
    // Zeros at the end of the fraction are not written.
    const std::size_t trailing = digits.size() - 1 - digits.find_last_not_of('0');
    // At most `places` zeros may go, since those before the point count: "1200" with places 1
    // loses one zero, leaving fraction 0 and the text "120".
    const std::size_t dropped = std::min(trailing, static_cast<std::size_t>(places));
    digits.remove_suffix(dropped);
    const std::size_t fraction = static_cast<std::size_t>(places) - dropped;
    std::string text;
    text.reserve(digits.size() + fraction + 3);
    if (negative) text += '-';
    if (fraction == 0) {
        text += digits;
    } else if (digits.size() > fraction) {
        text += digits.substr(0, digits.size() - fraction);
        text += '.';
        text += digits.substr(digits.size() - fraction);
    } else {
        // The value is below 1, so zeros fill the gap after the point: "5" with places 3 gives
        // "0.005".
        text += "0.";
        text.append(fraction - digits.size(), '0');
        text += digits;
    }
    return text;
}

std::string ExactDecimalText(const ExactBinary& value) {
    // Beyond the limit either way the result is empty, which NamedValueText answers with the
    // shortest text.
    if (value.exponent < -kExactTextExponentLimit || value.exponent > kExactTextExponentLimit) return {};
    return ScaledBinaryText(value.negative, BigUnsigned(value.significand), -value.exponent, 0);
}

std::string NoValueText(const FloatFormat& format, UInt128 bits) {
    TAVOLIX_ASSERT(!ValueOf(format, bits).has_value());
    // Only an infinity shows its sign; any other pattern without a value gives the same NaN text.
    if (ClassOf(format, bits) != FloatClass::infinity) return kNaNText;
    return FieldsOf(format, bits).negative ? kNegativeInfinityText : kInfinityText;
}

std::string ExactDecimalText(const FloatFormat& format, UInt128 bits) {
    if (const auto value = ValueOf(format, bits)) return ExactDecimalText(*value);
    return NoValueText(format, bits);
}

}  // namespace tavolix
