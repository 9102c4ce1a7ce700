#include "describe.hpp"

#include <bit>

#include "format_dec.hpp"

namespace tavolix {
namespace {

constexpr int kBias = 1023;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;

std::uint64_t fraction_of(const TIEEEBytes& image) { return ImageBits(image) & (kHiddenBit - 1); }

}  // namespace

TIEEEFields SplitIEEE(const TIEEEBytes& image) {
    TIEEEFields fields{};
    fields.negative = image[0] >= 0x80;
    fields.biased_exponent = static_cast<std::uint16_t>((image[0] & 0x7F) * 16 + (image[1] >> 4));
    std::uint64_t significand = fraction_of(image);
    if (fields.biased_exponent > 0) significand += kHiddenBit;
    fields.significand = static_cast<double>(significand);  // exact: below 2^53
    return fields;
}

TIEEEClass ClassifyIEEE(const TIEEEBytes& image) {
    const TIEEEFields f = SplitIEEE(image);
    const std::uint64_t fraction = fraction_of(image);
    if (f.biased_exponent == 0x7FF) {
        if (fraction == 0) return TIEEEClass::infinity;
        return (fraction >> 51) != 0 ? TIEEEClass::quiet_nan : TIEEEClass::signalling_nan;
    }
    if (f.biased_exponent == 0) return fraction == 0 ? TIEEEClass::zero : TIEEEClass::subnormal;
    return TIEEEClass::normal;
}

std::string DecimalText(std::int64_t n) {
    // Work on the negative side so that the most negative value needs no care.
    const bool negative = n < 0;
    if (!negative) n = -n;
    char reversed[20];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' - n % 10);
        n /= 10;
    } while (n != 0);
    std::string text = negative ? "-" : "";
    while (count > 0) text += reversed[--count];
    return text;
}

TIEEEDescription DescribeIEEE(const TIEEEBytes& image, char separator) {
    TIEEEDescription d;
    const TIEEEFields f = SplitIEEE(image);
    const std::string sign = f.negative ? "-" : "+";
    const std::uint64_t fraction = fraction_of(image);

    d.hex_description = sign + (f.biased_exponent > 0 ? " 0x1." : " 0x0.") + HexText(fraction, 13) + "   * 2 ^ ( 0x" +
                        HexText(f.biased_exponent, 3) + " )";

    if (f.biased_exponent == 0x7FF) {
        d.decimal_description = sign + (fraction == 0 ? kInfinityWord : "error/NaN");
        d.value_text = d.decimal_description;
        d.is_infinite = fraction == 0;
        d.is_nan = fraction != 0;
        return d;
    }
    d.is_number = true;
    if (f.biased_exponent == 0 && fraction == 0) {
        d.decimal_description = sign + "0";
    } else {
        const int unbiased = f.biased_exponent == 0 ? 1 - kBias : f.biased_exponent - kBias;
        // significand / 2^52 is exact: a power-of-two scaling of an integer below 2^53.
        const double scaled = f.significand * 0x1p-52;
        d.decimal_description = sign + " " + FormatDEC(scaled, separator) + " * 2 ^ (" + DecimalText(unbiased) +
                                ")  [BIAS=" + DecimalText(kBias) + "]";
    }
    // The image is exactly the double it encodes (the stepwise halving or
    // doubling of the significand that the format implies never rounds).
    d.value = std::bit_cast<double>(ImageBits(image));
    d.value_text = FormatDEC(d.value, separator);
    return d;
}

bool SwapSeparators(std::string& text) {
    bool swapped = false;
    if (text.size() < 3) return false;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == ',') {
            text[i] = '.';
            swapped = true;
        } else if (text[i] == '.') {
            text[i] = ',';
            swapped = true;
        }
    }
    return swapped;
}

}  // namespace tavolix
