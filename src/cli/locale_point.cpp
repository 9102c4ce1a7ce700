#include "locale_point.hpp"

#include <clocale>
#include <string_view>

#include "decimal_point.hpp"

namespace tavolix::cli {

DecimalSeparator UserDecimalPoint() {
    DecimalSeparator point = '.';
    if (std::setlocale(LC_NUMERIC, "") != nullptr) {
        const char* text = std::localeconv()->decimal_point;
        if (text != nullptr) point = DecimalPointOf(text).value_or(point);
    }
    (void)std::setlocale(LC_NUMERIC, "C");  // "C" always exists
    return point;
}

}  // namespace tavolix::cli
