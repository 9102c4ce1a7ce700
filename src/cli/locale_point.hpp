#pragma once

namespace tavolix::cli {

// The decimal point of the user's locale (LC_ALL / LC_NUMERIC / LANG), or
// '.' when it is not a single character. Leaves the C library in the "C"
// numeric locale.
char UserDecimalPoint();

}  // namespace tavolix::cli
