// Colours of the inspector: the bit fields, tinted from the palette in use so
// that they read on light and dark themes alike; and the dark palette the
// program can be started with.
#pragma once

#include <QColor>
#include <QPalette>

class QApplication;

namespace tavolix::window {

// Padding: the zero bits of a container below a narrower format's code (TF32).
enum class BitField { sign, exponent, integer, fraction, padding };

// The fill of a bit's cell: the field's hue over the palette's base, strong
// for a one and faint for a zero. Text in the palette's text colour reads on
// both.
QColor BitFill(const QPalette& palette, BitField field, bool one);
// The field's own colour at full strength over the base: legend swatches.
QColor FieldColour(const QPalette& palette, BitField field);

// A dark palette for the Fusion style.
QPalette DarkPalette();

// TAVOLIX_INSPECTOR_PALETTE=dark starts the program in the Fusion style with
// the dark palette (a dark theme where the desktop gives none, and for the
// screenshots); anything else leaves the desktop's style and palette.
void ApplyRequestedPalette(QApplication& application);

}  // namespace tavolix::window
