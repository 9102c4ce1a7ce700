#include "value_text.hpp"

#include "describe.hpp"
#include "format_dec.hpp"

namespace tavolix {

std::string UpperCaseASCII(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string DECValueText(const TDECReading& reading, char separator) {
    if (reading.overflow) return std::string(reading.negative ? "-" : "+") + kInfinityWord;
    return FormatDEC(reading.value, separator);
}

}  // namespace tavolix
