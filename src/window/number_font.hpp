// The font of the numbers, patterns and codes the inspector shows.
#pragma once

#include <QFont>

namespace tavolix::window {

// The desktop's fixed-width font, its characters set side by side as they
// come rather than shaped.
QFont NumberFont();

}  // namespace tavolix::window
