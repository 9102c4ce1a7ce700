// C hexadecimal floating literals of the patterns of any format.
#include <charconv>

#include "support/hex_digits.hpp"
#include "tavolix/exact/float_text.hpp"

namespace tavolix {
namespace {

// ".8", ".999999999999a", or nothing: the fraction shifted left to whole hex
// digits, trailing zeros dropped.
std::string fraction_text(const FloatFormat& format, UInt128 fraction) {
    // Zero bits that fill up the last hex digit: 23 fraction bits take a pad of 1 and make 6
    // digits, 52 take none and make 13.
    const int pad = (4 - format.fraction_bits % 4) % 4;
    const int count = (format.fraction_bits + pad) / 4;
    UInt128 shifted = fraction << pad;
    std::string digits(static_cast<std::size_t>(count), '0');
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, shifted = shifted >> 4)
        *it = kLowerHexDigits[shifted.lo & 0xF];
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // With no digits left the point goes too, so that 8 reads "0x1p+3".
    return digits.empty() ? digits : "." + digits;
}

std::string binary_exponent_text(int exponent) {
    char buffer[16];
    // The prefix carries the sign, so only the magnitude is converted; zero gives "p+0".
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, exponent < 0 ? -exponent : exponent).ptr;
    return (exponent < 0 ? "p-" : "p+") + std::string(buffer, end);
}

}  // namespace

std::string HexFloatText(const FloatFormat& format, UInt128 bits) {
    if (!ValueOf(format, bits)) return {};
    const FloatFields f = FieldsOf(format, bits);
    const std::string sign = f.negative ? "-" : "";
    if (!f.integer_bit && f.fraction.is_zero()) return sign + "0x0p+0";
    // A nonzero value without the integer bit keeps its leading 0 and is not normalised: the
    // fraction then holds all its set bits.
    return sign + (f.integer_bit ? "0x1" : "0x0") + fraction_text(format, f.fraction) +
           binary_exponent_text(UnbiasedExponent(format, f));
}

}  // namespace tavolix
