// Every digit of a double's value, worked out on its own in plain integer
// arithmetic: the oracle that the engine's exact texts of binary64 and
// binary32 are held against (a double is a dyadic rational, so its
// expansion ends; at most 767 significant digits).
#pragma once

#include <string>

namespace tavolix::testing {

// Positional notation with '.' as the separator and no exponent, e.g.
// "0.1000000000000000055511151231257827021181583404541015625"; "-0" for
// negative zero; "INF", "-INF" and "NAN" for the rest.
std::string ExactDecimal(double value);

}  // namespace tavolix::testing
