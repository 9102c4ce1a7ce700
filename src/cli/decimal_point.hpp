// Which characters may separate the digits of the decimal texts shown: one
// character, in UTF-8, that no reader of the text -- a program or a person --
// could take for part of the number: no digit, sign, ASCII letter (the
// exponent's e, hex digits, x, p), space, control or mark.
#pragma once

#include <optional>
#include <string_view>

#include "tavolix/legacy/decimal_separator.hpp"

namespace tavolix::cli {

// What --decimal-point takes, in the words of its refusal.
inline constexpr std::string_view kDecimalPointRule =
    "--decimal-point takes one character, in UTF-8, that is punctuation, a symbol or a letter beyond ASCII "
    "(such as ',', '.', '\u00B7' or '\u00E9'): no digit, sign, dash, mathematical symbol, ASCII letter, "
    "space, control or mark";

// The separator `bytes` spell when they are one such character.
std::optional<DecimalSeparator> DecimalPointOf(std::string_view bytes);

}  // namespace tavolix::cli
