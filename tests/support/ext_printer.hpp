// Shows a working-format value in GoogleTest's messages as its significand
// in hex and its power of two, so that a failed comparison names both sides.
#pragma once

#include <ios>
#include <ostream>

#include "legacy/working_format.hpp"

namespace tavolix::ext {

inline void PrintTo(const Ext& x, std::ostream* os) {
    const auto flags = os->flags();
    *os << "0x" << std::hex << x.significand << " * 2^" << std::dec << x.exponent;
    os->flags(flags);
}

}  // namespace tavolix::ext
