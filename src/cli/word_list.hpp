// Names listed in a sentence, as the command line's help and refusals list
// the values an option takes.
#pragma once

#include <span>
#include <string>

namespace tavolix::cli {

// "a, b, c or d"; "a or b"; "a".
std::string ListedWithOr(std::span<const std::string> words);

}  // namespace tavolix::cli
