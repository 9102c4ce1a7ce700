#include "locale_point.hpp"

#include <clocale>
#include <cstring>

namespace tavolix::cli {

char UserDecimalPoint() {
    char point = '.';
    if (std::setlocale(LC_NUMERIC, "") != nullptr) {
        const char* text = std::localeconv()->decimal_point;
        if (text != nullptr && std::strlen(text) == 1) point = text[0];
    }
    (void)std::setlocale(LC_NUMERIC, "C");  // "C" always exists
    return point;
}

}  // namespace tavolix::cli
