// The small texts a view of a buffer shows beside its rows: a tensor's
// shape, an element's place, and the names of the element types that are
// no float format, for a chooser.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tavolix/buffer/element_stream.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

// "384 x 1536", outermost dimension first; "scalar" for no dimension.
TAVOLIX_API std::string TensorShapeText(std::span<const std::uint64_t> shape);

// Where an element is: its first byte's offset; for packed codes also which
// of its group ("12.1": the second code of the byte at 12, for 4-bit codes;
// ".0" to ".3" for 6-bit codes, four in three bytes).
TAVOLIX_API std::string ElementPlaceText(const Element& element, bool packed_codes);

// The names ParseElementType reads besides the float formats, in the order
// a chooser lists them: the integer types, "bool", then every block layout
// in BlockLayouts() order.
TAVOLIX_API std::span<const std::string_view> OtherElementTypeNames();

}  // namespace tavolix
