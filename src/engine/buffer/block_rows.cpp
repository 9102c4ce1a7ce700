/*
 * Turns one element of a decoded block into the text fields of a row. The block must be decoded
 * first, since FillBlockRow only looks up the element and its group's scale and writes them out.
 * Infinities and NaN get fixed words, and finite values go through ExactDecimalText.
 */
#include "tavolix/buffer/block_rows.hpp"

#include "tavolix/exact/float_text.hpp"
#include "tavolix/support/text.hpp"

#include "support/assert.hpp"

namespace tavolix {

std::string BlockNumberText(const BlockNumber& number) {
    switch (number.kind) {
        case BlockNumberKind::infinity: return number.value.negative ? "-INF" : "INF";
        case BlockNumberKind::nan: return "NAN";
        case BlockNumberKind::number: break;
    }
    return ExactDecimalText(number.value);
}

const char* BlockNumberClass(const BlockNumber& number) {
    switch (number.kind) {
        case BlockNumberKind::infinity: return "infinity";
        case BlockNumberKind::nan: return "NaN";
        case BlockNumberKind::number: break;
    }
    return number.value.significand.is_zero() ? "zero" : "number";
}

void FillBlockRow(const BlockLayout& layout, std::span<const BlockElement> elements, std::span<const BlockScale> scales,
                  int element, std::uint64_t block, std::uint64_t block_offset, BlockRow& row) {
    TAVOLIX_ASSERT(element >= 0 && element < layout.elements);
    const BlockElement& e = elements[static_cast<std::size_t>(element)];
    // Groups are runs of consecutive elements, so the quotient is the group's index in scales.
    const BlockScale& s = scales[static_cast<std::size_t>(element / layout.group_elements())];
    row.index = block * static_cast<std::uint64_t>(layout.elements) + static_cast<std::uint64_t>(element);
    row.block = block;
    row.offset = block_offset;
    // Rounds up to whole hex digits: 4 bits take one, 5 or 6 bits take two.
    row.hex = HexText(UInt128{e.code}, (layout.element_bits + 3) / 4);
    row.class_name = BlockNumberClass(e.value);
    row.scale = BlockNumberText(s.factor);
    // The kind comes first because an infinity's significand is zero too. A zero offset of either
    // sign is left out.
    const bool adds = s.offset.kind != BlockNumberKind::number || !s.offset.value.significand.is_zero();
    if (adds) row.scale += " + " + BlockNumberText(s.offset);
    row.value = BlockNumberText(e.value);
}

}  // namespace tavolix
