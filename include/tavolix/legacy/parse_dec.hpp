// The program's own reader of decimal text: an optional sign, digits with at
// most one ',' or '.', and an exponent of up to three digits after 'E' or 'e'.
//
// The value is formed in one fixed way -- digits accumulated as value*10+d,
// then one division by ten per fraction digit, then one multiplication or
// division by ten per unit of exponent, rounding to a double after every
// step -- so it can sit a few units in the last place away from the nearest
// double. Those bits are what the program has always shown.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include "tavolix/support/export.hpp"

namespace tavolix {

// Every multiplication by ten is guarded by this limit (1.7E307 in the
// working format, which passes exactly the doubles up to 0x7FB8357426C5C92B),
// so the running value can never overflow.
inline constexpr std::uint64_t kDECLimitBits = 0x7FB8357426C5C92Bu;
inline constexpr double DECLimit = std::bit_cast<double>(kDECLimitBits);

struct TDECReading {
    double value = 0.0;     // with its sign; +0.0 when invalid or overflow
    bool negative = false;  // a leading '-' was taken as the sign
    bool invalid = true;    // not a number this reader accepts
    bool overflow = false;  // beyond the reader's range (or an exponent it counts so)
};

// Reads `text` as it was typed; the exponent mark may be 'E' or 'e'.
TAVOLIX_API TDECReading ParseDEC(std::string_view text);

// The reader's grammar alone: where the sign, the significand and the
// exponent are. `significand` is only checked by ParseDEC (digits and at most
// one separator); `exponent` is 0 when the exponent's form counts as out of
// range.
struct TDECParts {
    bool invalid = true;
    bool overflow = false;
    bool negative = false;
    std::string_view significand;  // a view into the text handed over
    int exponent = 0;              // -999..999
};
TAVOLIX_API TDECParts SplitDEC(std::string_view text);

}  // namespace tavolix
