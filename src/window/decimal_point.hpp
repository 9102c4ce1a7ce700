#pragma once

#include <QLocale>

namespace tavolix::window {

// The locale's decimal point when it is a single ASCII character, else '.'
// (the rendering writes it as one byte).
char DecimalPointOf(const QLocale& locale);

}  // namespace tavolix::window
