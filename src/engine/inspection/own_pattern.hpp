// Whether an input is a pattern of the very format it is shown in: then the
// stored value is the input itself, with no rounding and no error to show.
#pragma once

#include "tavolix/format/formats.hpp"
#include "tavolix/inspection/inspection.hpp"

namespace tavolix {

inline bool IsOwnPattern(const FloatFormat& format, const InspectorInput& input) {
    return input.kind == InspectorInput::Kind::pattern && SameEncoding(input.source, format);
}

}  // namespace tavolix
