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

// Where an element is: its first byte's offset; for 4-bit codes also which
// half of the byte, ".0" for the first code of the byte and ".1" for the
// second ("12.1").
TAVOLIX_API std::string ElementPlaceText(const Element& element, bool four_bit_codes);

// The names ParseElementType reads besides the float formats, in the order
// a chooser lists them: the integer types, "bool", then every block layout
// in BlockLayouts() order.
TAVOLIX_API std::span<const std::string_view> OtherElementTypeNames();

}  // namespace tavolix
