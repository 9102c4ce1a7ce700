// What the inspector says when it reads no number in the text typed.
#pragma once

#include <QString>

#include "tavolix/inspection/inspection.hpp"

namespace tavolix::window {

// Shown in place of the results when nothing was read: the engine's reason
// (what a pinned reading expects) and what the inspector reads, with an
// example pattern of `format`.
QString UnreadText(const FloatFormat& format, const QString& text, InputReading reading);

}  // namespace tavolix::window
