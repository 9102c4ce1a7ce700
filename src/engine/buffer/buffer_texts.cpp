/*
 * Turns tensor shapes and element places into short texts, and gathers the integer, bool and block
 * type names into one list that lasts as long as the program.
 */
#include "tavolix/buffer/buffer_texts.hpp"

#include <array>
#include <charconv>
#include <iterator>
#include <vector>

#include "tavolix/buffer/blocks.hpp"

namespace tavolix {
namespace {

void append_digits(std::string& text, std::uint64_t n) {
    // 2^64 - 1 has 20 digits, so to_chars cannot run out of room.
    std::array<char, 24> room{};
    const auto end = std::to_chars(room.data(), room.data() + room.size(), n).ptr;
    text.append(room.data(), end);
}

constexpr std::string_view kNonFloatNames[] = {"int8",   "int16",  "int32",  "int64", "uint8",
                                               "uint16", "uint32", "uint64", "bool"};

std::vector<std::string_view> all_other_names() {
    std::vector<std::string_view> names(std::begin(kNonFloatNames), std::end(kNonFloatNames));
    for (const BlockLayout& layout : BlockLayouts()) names.emplace_back(layout.name);
    return names;
}

}  // namespace

std::string TensorShapeText(std::span<const std::uint64_t> shape) {
    // A shape {2, 3} gives "2 x 3".
    if (shape.empty()) return "scalar";
    std::string text;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (i != 0) text += " x ";
        append_digits(text, shape[i]);
    }
    return text;
}

std::string ElementPlaceText(const Element& element, bool packed_codes) {
    std::string text;
    append_digits(text, element.offset);
    if (packed_codes) {
        text += '.';
        // One digit, so the nibble must be 0 to 9: offset 5 with nibble 1 gives "5.1".
        text += static_cast<char>('0' + element.nibble);
    }
    return text;
}

std::span<const std::string_view> OtherElementTypeNames() {
    // Static, so the returned span stays valid between calls.
    static const std::vector<std::string_view> names = all_other_names();
    return names;
}

}  // namespace tavolix
