// Texts of the main window's own: its word for an infinity, and the value
// with its separators exchanged.
#pragma once

#include <string>

#include "tavolix/support/export.hpp"

namespace tavolix {

// The word shown after a sign for an infinity, kept as the program has
// always spelled it (UTF-8).
inline constexpr const char* kInfinityWord = "nieskoñczonoœæ";

// Exchanges ',' and '.' everywhere but in the first and last position;
// true when anything was exchanged.
TAVOLIX_API bool SwapSeparators(std::string& text);

}  // namespace tavolix
