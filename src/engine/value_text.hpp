// Small text helpers shared by the window and the command line.
#pragma once

#include <string>
#include <string_view>

#include "parse_dec.hpp"

namespace tavolix {

// Upper-cases the ASCII letters a to z only; every other byte stays as it is.
std::string UpperCaseASCII(std::string_view text);

// What is shown for an accepted decimal text: the rendering of the value
// read, or, beyond the reader's range, the sign followed by the infinity word.
std::string DECValueText(const TDECReading& reading, char separator);

}  // namespace tavolix
