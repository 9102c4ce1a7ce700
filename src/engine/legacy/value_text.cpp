/*
 * Turns a reading into text: an overflow becomes the signed infinity word, and any other reading
 * goes through FormatDEC.
 */
#include "tavolix/legacy/value_text.hpp"

#include "tavolix/legacy/describe.hpp"
#include "tavolix/legacy/format_dec.hpp"

namespace tavolix {

std::string DECValueText(const TDECReading& reading, DecimalSeparator separator) {
    if (reading.overflow) return std::string(reading.negative ? "-" : "+") + kInfinityWord;
    return FormatDEC(reading.value, separator);
}

}  // namespace tavolix
