/*
 * Renders a binary64 bit pattern as several texts held in members, which each describe call
 * overwrites. The constructor lays out the hexadecimal description once with placeholder digits
 * and records where they stand, and describe then patches characters in place, so that text never
 * changes length. The decimal texts are rebuilt on each call, with a short way out for infinities
 * and NaNs.
 */
#include "tavolix/legacy/ieee_describer.hpp"

#include <charconv>
#include <cstring>

#include "support/hex_digits.hpp"
#include "tavolix/format/binary64.hpp"
#include "tavolix/legacy/format_dec.hpp"
#include "tavolix/legacy/ieee_bytes.hpp"
#include "tavolix/legacy/ieee_class.hpp"
#include "tavolix/legacy/window_texts.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {
namespace {

// The fraction's hex digits, the last 13 of the pattern's 16 (its 52 bits
// end the pattern, whole digits); the biased exponent's 11 bits take three.
constexpr std::size_t kPatternDigits = 16;
constexpr std::size_t kFractionDigits = binary64::kFractionBits / 4;
// Where the fraction's digits start among the pattern's: after the sign and exponent's three.
constexpr std::size_t kFractionFrom = kPatternDigits - kFractionDigits;
static_assert(kFractionFrom == 3);
static_assert(binary64::kFractionBits % 4 == 0);
constexpr std::size_t kExponentDigits = 3;
static_assert(binary64::kMaxBiased < 1 << (4 * kExponentDigits));

// Twelve characters hold any 32-bit int (-2147483648 takes eleven); to_chars writes no terminator,
// so its end pointer bounds the append.
void add_decimal(std::string& text, int value) {
    char digits[12];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

IEEEDescriber::IEEEDescriber(DecimalSeparator separator)
    : separator_(separator), bias_text_(")  [BIAS="), hex_description_("+ 0x1.") {
    add_decimal(bias_text_, binary64::kBias);
    bias_text_ += ']';
    // "+ 0x1.8000000000000   * 2 ^ ( 0x3FF )": thirteen digits of the
    // fraction, three of the biased exponent.
    fraction_at_ = hex_description_.size();
    hex_description_.append(kFractionDigits, '0');
    hex_description_ += "   * 2 ^ ( 0x";
    // With the six characters of "+ 0x1.", thirteen fraction digits and thirteen more of fixed
    // text, this offset is 32.
    exponent_at_ = hex_description_.size();
    hex_description_.append(kExponentDigits, '0');
    hex_description_ += " )";
}

void IEEEDescriber::describe(std::uint64_t bits) {
    char hex_digits[kPatternDigits];
    const std::string hex = HexText(bits, static_cast<int>(kPatternDigits));
    std::memcpy(hex_digits, hex.data(), sizeof hex_digits);
    describe(bits, hex_digits);
}

// hex_digits must be the sixteen digits of the same bits: the fraction is copied from them, while
// the sign, exponent and decimal texts come from bits.
void IEEEDescriber::describe(std::uint64_t bits, const char (&hex_digits)[16]) {
    using namespace binary64;
    const char sign = is_negative(bits) ? '-' : '+';
    const int biased = biased_exponent(bits);
    const TIEEEClass kind = IEEEClassOf(bits);

    char* const description = hex_description_.data();
    description[0] = sign;
    // Two places before the fraction stands the leading digit: '0' when the biased exponent is 0
    // (zero and subnormals), otherwise '1', infinities and NaNs included.
    description[fraction_at_ - 2] = biased > 0 ? '1' : '0';
    std::memcpy(description + fraction_at_, &hex_digits[kFractionFrom], kFractionDigits);
    // The biased exponent has eleven bits, so this first digit is at most 7; 1023 is written as 3,
    // F, F.
    description[exponent_at_] = kUpperHexDigits[biased >> 8];
    description[exponent_at_ + 1] = kUpperHexDigits[(biased >> 4) & 0xF];
    description[exponent_at_ + 2] = kUpperHexDigits[biased & 0xF];

    // Cleared ahead of the early return, so an infinity or NaN does not keep the exchanged text of
    // the previous call.
    exchanged_text_.clear();
    decimal_description_.clear();
    decimal_description_.add(sign);
    if (!IsFiniteIEEEClass(kind)) {
        decimal_description_.add(kind == TIEEEClass::infinity ? kInfinityWord : "error/NaN");
        value_text_ = decimal_description_.view();
        return;
    }
    if (kind == TIEEEClass::zero) {
        decimal_description_.add('0');
    } else {
        // The significand over 2^52, exactly: an integer below 2^53 scaled
        // by a power of two.
        constexpr double kFractionUnit = value_of(static_cast<std::uint64_t>(kBias - kFractionBits) << kFractionBits);
        const std::uint64_t significand = biased > 0 ? fraction(bits) | kHiddenBit : fraction(bits);
        // For 1.5 the significand is 3 * 2^51, and times 2^-52 that gives 1.5 again.
        const double scaled = static_cast<double>(significand) * kFractionUnit;
        decimal_description_.add(' ');
        decimal_description_.add(FormatDEC(scaled, separator_));
        decimal_description_.add(" * 2 ^ (");
        char exponent[12];
        // Subnormals share the exponent of the lowest normal binade, 1 - 1023 = -1022; what sets
        // them apart is the missing hidden bit.
        const int unbiased = (biased > 0 ? biased : 1) - kBias;
        decimal_description_.add({exponent, std::to_chars(exponent, exponent + sizeof exponent, unbiased).ptr});
        decimal_description_.add(bias_text_);
    }
    value_text_ = FormatDEC(value_of(bits), separator_);
    exchanged_text_ = value_text_;
    // An empty exchanged text means there was no separator to exchange, as with "2"; "1,5" gives
    // "1.5".
    if (!SwapSeparators(exchanged_text_)) exchanged_text_.clear();
}

}  // namespace tavolix
