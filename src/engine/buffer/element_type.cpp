/*
 * Turns the name of an element type into its description and back, and tells how many bits one
 * element is stored in. A name is tried as an integer, then bool, then a block layout, and last as
 * a floating format, whose parser also supplies the start of the error when nothing matches.
 */
#include "tavolix/buffer/element_type.hpp"

#include "tavolix/buffer/blocks.hpp"

#include <string>
#include <string_view>

namespace tavolix {
namespace {

struct IntegerName {
    const char* name;
    int bits;
    bool is_signed;
};
constexpr IntegerName kIntegers[] = {
    {"int8", 8, true},   {"int16", 16, true},   {"int32", 32, true},   {"int64", 64, true},
    {"uint8", 8, false}, {"uint16", 16, false}, {"uint32", 32, false}, {"uint64", 64, false},
};

// The 4-bit formats pack two codes to a byte; wider ones take whole bytes.
constexpr int kPackedWidth = 4;

std::string BlockLayoutNames() {
    std::string names;
    for (const BlockLayout& layout : BlockLayouts()) names += (names.empty() ? "" : ", ") + std::string(layout.name);
    return names;
}

}  // namespace

int ElementType::stored_bits() const {
    switch (kind) {
        // Formats up to 4 bits wide are stored in 4, and the rest round up to whole bytes: a width
        // of 6 gives (6 + 7) / 8 * 8 = 8.
        case ElementKind::floating: return format.width <= kPackedWidth ? kPackedWidth : (format.width + 7) / 8 * 8;
        case ElementKind::integer: return integer_bits;
        case ElementKind::boolean: return 8;
        // Zero says that a block has no width for a single element, so a caller must rule it out
        // before dividing by the result.
        case ElementKind::block: return 0;
    }
    return 0;
}

ParsedElementType ParseElementType(std::string_view name) {
    ParsedElementType parsed;
    for (const IntegerName& integer : kIntegers) {
        if (name == integer.name) {
            ElementType type;
            type.kind = ElementKind::integer;
            type.integer_bits = integer.bits;
            type.is_signed = integer.is_signed;
            parsed.type = type;
            return parsed;
        }
    }
    if (name == "bool") {
        ElementType type;
        type.kind = ElementKind::boolean;
        parsed.type = type;
        return parsed;
    }
    if (const BlockLayout* layout = BlockLayoutNamed(name)) {
        ElementType type;
        type.kind = ElementKind::block;
        type.block = layout->name;
        parsed.type = type;
        return parsed;
    }
    const ParsedFormat format = ParseFormat(name);
    if (format.format) {
        ElementType type;
        // The kind is not set here: the default one has to be floating for the format to be used.
        type.format = *format.format;
        parsed.type = type;
        return parsed;
    }
    parsed.error = format.error + "; or an integer type (int8 ... int64, uint8 ... uint64), bool, or a block layout (" +
                   BlockLayoutNames() + ")";
    return parsed;
}

std::string ElementTypeName(const ElementType& type) {
    switch (type.kind) {
        case ElementKind::floating: return type.format.name;
        // Rebuilds the spelling that ParseElementType accepts: unsigned with 16 bits gives uint16.
        case ElementKind::integer: return (type.is_signed ? "int" : "uint") + std::to_string(type.integer_bits);
        case ElementKind::boolean: return "bool";
        case ElementKind::block: return type.block;
    }
    return {};
}

}  // namespace tavolix
