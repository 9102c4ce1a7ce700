// The C forms of a pattern, as a programmer pastes them into a program: the
// bits as an integer literal and the value as a floating literal of the
// format's type; and the suffix such a literal may carry when typed back.
#pragma once

#include <string>
#include <string_view>

#include "tavolix/format/formats.hpp"
#include "tavolix/support/export.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix {

// The suffix of a floating literal of the format's C type: "f16" (_Float16),
// "f" (float), "" (double), "L" (long double, the x87 format), "Q" (GCC's
// __float128); "" for bfloat16, which has no C type.
TAVOLIX_API const char* CLiteralSuffix(const FloatFormat& format);

// The C type of the format's values: "_Float16", "float", "double",
// "long double" (x87), "__float128" (GCC); "" for bfloat16.
TAVOLIX_API const char* CTypeName(const FloatFormat& format);

// Whether C has a floating type of the format (every one but bfloat16).
TAVOLIX_API bool HasCType(const FloatFormat& format);

// The bits as an unsigned integer literal where C has an integer that wide:
// "0x3C00U", "0x3DCCCCCDU", "0x3FB999999999999AULL"; empty for 80 and 128 bits.
TAVOLIX_API std::string CBitsLiteral(const FloatFormat& format, UInt128 bits);

// A hex-float text (HexFloatText) with the format's suffix: "0x1.99999ap-4f";
// empty when the text is (infinities, NaNs) and for bfloat16.
TAVOLIX_API std::string CHexFloatLiteral(const FloatFormat& format, std::string_view hex_float);

// The text without one trailing C floating suffix (f16, F16, f, F, l, L, q,
// Q), as it is when there is none or nothing would remain. Whether the
// letters were a suffix or part of the number (hex digits end in F too) is
// for the reader to decide: read the text as it stands first.
TAVOLIX_API std::string_view WithoutCLiteralSuffix(std::string_view text);

// The format of the C type a literal suffix names (f16/F16 binary16, f/F
// binary32, l/L x87, q/Q binary128), or nothing.
TAVOLIX_API const FloatFormat* CTypeOfSuffix(std::string_view suffix);

}  // namespace tavolix
