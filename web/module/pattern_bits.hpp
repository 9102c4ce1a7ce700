// A pattern's bits for the page's clickable bit row.
#pragma once

#include <string>
#include <string_view>

#include "tavolix/format/formats.hpp"

namespace tavolix::web {

// {"bits": "0100...", "fields": [{"name": "sign", "bits": 1}, ...]}: the
// pattern's bits, most significant first, and the fields they fall into, in
// that order: sign (where the format has one), exponent, integer (x87),
// fraction (where there are fraction bits) and padding (TF32's zeros below
// its fraction). False (and no answer) for a format name ParseFormat does
// not take or digits that are not the format's pattern.
bool PatternBitsJson(std::string_view format_name, std::string_view hex, std::string& answer);
bool PatternBitsJson(const FloatFormat& format, std::string_view hex, std::string& answer);

// The pattern with bit `index` flipped (0 is the most significant), as the
// text that reads back as it (PatternInputText: "0x" before the digits of
// a narrow format's, where "10" is ten); a padding bit is no bit of the code
// and is refused.
bool FlipBit(std::string_view format_name, std::string_view hex, std::string_view index, std::string& answer);

}  // namespace tavolix::web
