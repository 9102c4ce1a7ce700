// Everything shown for a hex input: the fields of an image, two textual
// descriptions of them, the value and its class.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tavolix/legacy/decimal_separator.hpp"
#include "tavolix/legacy/ieee_bytes.hpp"
#include "tavolix/legacy/ieee_class.hpp"
#include "tavolix/legacy/window_texts.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

struct TIEEEFields {
    bool negative;
    std::uint16_t biased_exponent;  // 0..2047
    double significand;             // integer, 0..2^53-1; includes 2^52 when normal
};

TAVOLIX_API TIEEEFields SplitIEEE(const TIEEEBytes& image);

TAVOLIX_API TIEEEClass ClassifyIEEE(const TIEEEBytes& image);

struct TIEEEDescription {
    std::string hex_description;      // "+ 0x1.8000000000000   * 2 ^ ( 0x3FF )"
    std::string decimal_description;  // "+ 1,5 * 2 ^ (0)  [BIAS=1023]"
    std::string value_text;           // the rendering of the value, or the class text
    double value = 0.0;               // the double the image holds; +0.0 for Inf/NaN
    TIEEEClass kind = TIEEEClass::zero;

    bool is_number() const { return IsFiniteIEEEClass(kind); }
    bool is_infinite() const { return kind == TIEEEClass::infinity; }
    bool is_nan() const { return !is_number() && !is_infinite(); }
};

TAVOLIX_API TIEEEDescription DescribeIEEE(const TIEEEBytes& image, DecimalSeparator separator);

}  // namespace tavolix
