// The decimal reader by big integers alone (read_number.cpp), beside the
// fast paths of read_decimal_fast.hpp that give way to it.
#pragma once

#include "tavolix/exact/read_number.hpp"
#include "tavolix/format/float_round.hpp"

namespace tavolix {

// DecimalToFormat by big integers alone: the reader the others fall back to,
// and their tests' reference.
UInt128 DecimalToFormatExact(const FloatFormat& format, const DecimalNumber& number, ConversionPolicy policy,
                             RoundingFlags* flags);

}  // namespace tavolix
