// Small text helpers shared by the window and the command line.
#pragma once

#include <string>
#include <string_view>

#include "tavolix/legacy/decimal_separator.hpp"
#include "tavolix/legacy/parse_dec.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

// What is shown for an accepted decimal text: the rendering of the value
// read, or, beyond the reader's range, the sign followed by the infinity word.
TAVOLIX_API std::string DECValueText(const TDECReading& reading, DecimalSeparator separator);

}  // namespace tavolix
