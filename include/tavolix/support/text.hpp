// Small texts that every room and face writes the same way: integers in
// decimal and hexadecimal, and the article before a word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tavolix/support/export.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix {

// Decimal text of an integer, '-' for negatives.
TAVOLIX_API std::string DecimalText(std::int64_t n);

// Upper-case hexadecimal digits of `value`, zero-padded on the left to at
// least `min_digits`; never cut.
TAVOLIX_API std::string HexText(UInt128 value, int min_digits);

// "a" or "an" before a word, by the sound of its first letter: "an unnormal",
// "an e4m3fn", "an x87", "a binary32".
TAVOLIX_API const char* IndefiniteArticle(std::string_view word);

}  // namespace tavolix
