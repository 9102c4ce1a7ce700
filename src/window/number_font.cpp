#include "number_font.hpp"

#include <QFontDatabase>

namespace tavolix::window {

// Digits, hex letters, signs and points in a fixed-width font need no
// shaping, which is most of the cost of laying a text out: a keystroke lays
// out a score of them again. Ligatures of a programmer's font stay out of
// the numbers too. A script that needs shaping gets it whatever this asks.
QFont NumberFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleStrategy(static_cast<QFont::StyleStrategy>(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

}  // namespace tavolix::window
