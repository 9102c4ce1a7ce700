/*
 * Splits, classifies and describes a binary64 image, each time from the 64 bits that ImageBits
 * makes of it. DescribeIEEE must run the describer before it collects the texts, and takes the
 * class from the same bits.
 */
#include "tavolix/legacy/describe.hpp"

#include <cstdint>
#include <cstring>

#include "tavolix/legacy/ieee_describer.hpp"

namespace tavolix {

TIEEEFields SplitIEEE(const TIEEEBytes& image) {
    const std::uint64_t bits = ImageBits(image);
    TIEEEFields fields{};
    fields.negative = binary64::is_negative(bits);
    fields.biased_exponent = static_cast<std::uint16_t>(binary64::biased_exponent(bits));
    std::uint64_t significand = binary64::fraction(bits);
    // Zero and subnormals have a biased exponent of 0 and no hidden bit; adding it would make a
    // zero nonzero.
    if (fields.biased_exponent > 0) significand += binary64::kHiddenBit;
    fields.significand = static_cast<double>(significand);  // exact: below 2^53
    return fields;
}

TIEEEClass ClassifyIEEE(const TIEEEBytes& image) { return IEEEClassOf(ImageBits(image)); }

TIEEEDescription DescribeIEEE(const TIEEEBytes& image, DecimalSeparator separator) {
    const std::uint64_t bits = ImageBits(image);
    IEEEDescriber describer(separator);
    describer.describe(bits);
    TIEEEDescription d;
    d.kind = IEEEClassOf(bits);
    d.hex_description = describer.hex_description();
    d.decimal_description = describer.decimal_description();
    d.value_text = describer.value_text();
    if (d.is_number()) d.value = binary64::value_of(bits);  // the image is the double's own bit pattern
    return d;
}

}  // namespace tavolix
