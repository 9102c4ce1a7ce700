// What one element of a buffer is: a number of a float format, an integer,
// or a block of numbers that share a scale (blocks.hpp). The tensor files
// name their elements by these names (tensor_file.hpp), and the command
// line's --format takes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tavolix/format/formats.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

enum class ElementKind : unsigned char { floating, integer, boolean, block };

struct ElementType {
    ElementKind kind = ElementKind::floating;
    FloatFormat format = kBinary64;  // floating
    int integer_bits = 0;            // integer: 8, 16, 32 or 64
    bool is_signed = false;          // integer: two's complement
    std::string block;               // block: the layout's name ("q4_0", "mxfp4", ...)

    // Bits one element takes in a buffer: a float format's width, rounded up
    // to whole bytes except for the 4-bit formats, which go two to a byte as
    // every writer of them packs them; an integer's width; 8 for a bool.
    // Zero for a block, whose size is its layout's.
    int stored_bits() const;
};

// An element type from its name: a float format as ParseFormat reads it
// ("binary32", "e4m3fn", "e5m10", ...), "int8" "int16" "int32" "int64"
// "uint8" "uint16" "uint32" "uint64", "bool", or a block layout's name.
// The error names the choices.
struct ParsedElementType {
    std::optional<ElementType> type;
    std::string error;
};
TAVOLIX_API ParsedElementType ParseElementType(std::string_view name);

// The name of an element type, as ParseElementType reads it back.
TAVOLIX_API std::string ElementTypeName(const ElementType& type);

}  // namespace tavolix
