// A pattern's bits for the page's clickable bit row.
#pragma once

#include <string>
#include <string_view>

namespace tavolix::web {

// {"bits": "0100...", "fields": [{"name": "sign", "bits": 1}, ...]}: the
// pattern's bits, most significant first, and the fields they fall into, in
// that order. False (and no answer) for an unknown format or digits that are
// not the format's pattern.
bool PatternBitsJson(std::string_view format_name, std::string_view hex, std::string& answer);

// The pattern with bit `index` flipped (0 is the most significant, the sign),
// as the format's hex digits.
bool FlipBit(std::string_view format_name, std::string_view hex, std::string_view index, std::string& answer);

}  // namespace tavolix::web
