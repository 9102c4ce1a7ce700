#include "decimal_point.hpp"

namespace tavolix::window {

char DecimalPointOf(const QLocale& locale) {
    const QString point = locale.decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80) return static_cast<char>(point.at(0).unicode());
    return '.';
}

}  // namespace tavolix::window
