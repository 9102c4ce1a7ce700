// Everything shown for a hex input: the fields of an image, two textual
// descriptions of them, the value and its class.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tavolix/binary64.hpp"
#include "tavolix/ieee_bytes.hpp"

namespace tavolix {

// The word shown after a sign for an infinity, kept as the program has
// always spelled it (UTF-8).
inline constexpr const char* kInfinityWord = "nieskoñczonoœæ";

struct TIEEEFields {
    bool negative;
    std::uint16_t biased_exponent;  // 0..2047
    double significand;             // integer, 0..2^53-1; includes 2^52 when normal
};

TIEEEFields SplitIEEE(const TIEEEBytes& image);

TIEEEClass ClassifyIEEE(const TIEEEBytes& image);

struct TIEEEDescription {
    std::string hex_description;      // "+ 0x1.8000000000000   * 2 ^ ( 0x3FF )"
    std::string decimal_description;  // "+ 1,5 * 2 ^ (0)  [BIAS=1023]"
    std::string value_text;           // the rendering of the value, or the class text
    double value = 0.0;               // the double the image holds; +0.0 for Inf/NaN
    TIEEEClass kind = TIEEEClass::zero;

    bool is_number() const { return binary64::is_finite_class(kind); }
    bool is_infinite() const { return kind == TIEEEClass::infinity; }
    bool is_nan() const { return !is_number() && !is_infinite(); }
};

TIEEEDescription DescribeIEEE(const TIEEEBytes& image, char separator);

// Exchanges ',' and '.' everywhere but in the first and last position;
// true when anything was exchanged.
bool SwapSeparators(std::string& text);

// Decimal text of an integer, '-' for negatives.
std::string DecimalText(std::int64_t n);

// "a" or "an" before a word, by the sound of its first letter: "an unnormal".
const char* IndefiniteArticle(std::string_view word);

}  // namespace tavolix
