// What the inspector remembers between runs, and only that: its size and
// the five choices. Kept with QSettings under organisation "Tavolix",
// application "tavolix-inspector".
#pragma once

#include <optional>

#include <QSize>

#include "tavolix/inspection/inspection_view.hpp"

namespace tavolix::window {

struct InspectorSettings {
    QSize size;                      // invalid: the window's own size hint
    FloatFormat format = kBinary64;  // a preset, or a format described by its name
    Rounding rounding = Rounding::nearest_even;
    Overflow overflow = Overflow::format;
    Dialect dialect = kDefaultDialect;
    std::optional<ByteOrder> order;  // none: the dialect's own
};

// Anything missing or unreadable keeps its default.
InspectorSettings LoadInspectorSettings();

// A remembered size the window can take on a screen with `room` (its
// available size): none for a side of zero or less, else at most the room
// and at least `least`. A settings file may hold any size, up to
// 2147483647 on a side, which no window can be given.
QSize FittedSize(QSize remembered, QSize least, QSize room);
void SaveInspectorSettings(const InspectorSettings& settings);

}  // namespace tavolix::window
