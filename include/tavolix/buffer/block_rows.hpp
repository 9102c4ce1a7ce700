// What a view of a block tensor shows of each element: its index, its
// block and the block's offset, its code, the scale of its group, and the
// decoded value, exactly.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tavolix/buffer/blocks.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

// One row: `index`, `block`, `offset` (of the block's first byte), `hex`
// (the element's code), `class` ("zero", "number", "infinity", "NaN"),
// `scale` (the factor of its group, exactly; "+ offset" where the group
// adds one) and `value` (factor * code + offset, exactly).
struct BlockRow {
    std::uint64_t index = 0;
    std::uint64_t block = 0;
    std::uint64_t offset = 0;
    std::string hex;
    const char* class_name = "";
    std::string scale;
    std::string value;
};

// The exact decimal text of a block number: "-0.375", "INF", "-INF", "NAN".
TAVOLIX_API std::string BlockNumberText(const BlockNumber& number);
// The class of a block number, as the rows name it.
TAVOLIX_API const char* BlockNumberClass(const BlockNumber& number);

// Fills `row` for element `element` of a decoded block (DecodeBlock's spans).
TAVOLIX_API void FillBlockRow(const BlockLayout& layout, std::span<const BlockElement> elements,
                              std::span<const BlockScale> scales, int element, std::uint64_t block,
                              std::uint64_t block_offset, BlockRow& row);

}  // namespace tavolix
