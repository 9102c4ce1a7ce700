// JSON string literals from arbitrary bytes.
#pragma once

#include <string>
#include <string_view>

namespace tavolix::cli {

// A quoted JSON string. Valid UTF-8 passes through; control characters are
// escaped; every byte that does not belong to a valid UTF-8 sequence becomes
// U+FFFD, so the output is valid JSON and valid UTF-8 for any input.
std::string JsonString(std::string_view bytes);

}  // namespace tavolix::cli
