#pragma once

#include "tavolix/legacy/decimal_separator.hpp"

namespace tavolix::cli {

// The decimal point of the user's locale (LC_ALL / LC_NUMERIC / LANG) when
// it is a character --decimal-point takes (decimal_point.hpp), in UTF-8 as a
// UTF-8 locale gives it; '.' otherwise. Leaves the C library in the "C"
// numeric locale.
DecimalSeparator UserDecimalPoint();

}  // namespace tavolix::cli
