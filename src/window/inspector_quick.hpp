// How the inspector keeps up with typing in the slowest cases. Every digit
// of a value far from one runs to thousands in the wide formats (a binary128
// subnormal has some 16,500), and working them out, with the error against
// the number typed, takes milliseconds. Such inspections are done on a
// worker thread; meanwhile the window shows the quick part (InspectShortTexts):
// the pattern and its short texts, exactly as the full inspection gives them.
#pragma once

#include "tavolix/inspection/inspection.hpp"

namespace tavolix::window {

// Whether Inspect(format, {rounding, overflow}, input) would take long. Only a
// guess from the magnitudes and lengths involved: it decides where the work
// is done, never what it gives.
bool TakesLong(const FloatFormat& format, const InspectorInput& input, Rounding rounding, Overflow overflow);

}  // namespace tavolix::window
