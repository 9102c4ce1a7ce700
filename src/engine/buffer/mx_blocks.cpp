// OCP's Microscaling blocks (MX 1.0): 32 elements of one format and an
// E8M0 scale, 2^(code - 127), whose 0xFF is NaN.
#include <array>
#include <cstdint>

#include "buffer/block_numbers.hpp"
#include "tavolix/buffer/blocks.hpp"

namespace tavolix::blocks {

namespace {

// MXINT8's elements are two's complement integers with an implicit scale of
// 2^-6: -2 to 1 63/64.
constexpr int kMxint8Exponent = -6;

using CodeTable = std::array<BlockNumber, 256>;

// Builds the lookup for a format of at most 8 bits, since the table has 256 entries. A narrower
// format fills only its low entries (a 4-bit one the first 16) and the others keep their default
// value.
CodeTable TableOf(const FloatFormat& format) {
    CodeTable table{};
    for (std::uint32_t code = 0; code < (1u << format.width); ++code) {
        // The class is settled first, so ValueOf is dereferenced only for codes that are neither
        // NaN nor infinity.
        const FloatClass c = ClassOf(format, code);
        if (IsNaNClass(c)) {
            table[code] = NotANumber();
        } else if (c == FloatClass::infinity) {
            table[code] = Infinity(FieldsOf(format, code).negative);
        } else {
            const ExactBinary v = *ValueOf(format, code);
            table[code] = {BlockNumberKind::number, Lowest(v.negative, v.significand, v.exponent)};
        }
    }
    return table;
}

}  // namespace

// The first call builds all five tables, and later calls return the same storage, so the pointers
// stay valid. Formats are matched by address: a copy of kE4M3FN would reach the assert.
const BlockNumber* CodeValues(const FloatFormat& format) {
    static const CodeTable e4m3 = TableOf(kE4M3FN);
    static const CodeTable e5m2 = TableOf(kE5M2);
    static const CodeTable e2m3 = TableOf(kE2M3);
    static const CodeTable e3m2 = TableOf(kE3M2);
    static const CodeTable e2m1 = TableOf(kE2M1);
    if (&format == &kE4M3FN) return e4m3.data();
    if (&format == &kE5M2) return e5m2.data();
    if (&format == &kE2M3) return e2m3.data();
    if (&format == &kE3M2) return e3m2.data();
    TAVOLIX_ASSERT(&format == &kE2M1);
    return e2m1.data();
}

// Writes one scale and layout.elements elements, so the caller's arrays must have that room.
void DecodeMx(const BlockLayout& layout, std::uint8_t scale_code, const std::uint8_t* element_bytes,
              BlockElement* elements, BlockScale* scales) {
    BlockScale& scale = scales[0];
    scale = BlockScale{};
    scale.code = scale_code;
    scale.factor = E8M0Value(scale_code, true);
    // A null element_format selects the integer path: code 0x40 is 64 * 2^-6 = 1, and 0x80 is -128
    // * 2^-6 = -2.
    const BlockNumber* table = layout.element_format != nullptr ? CodeValues(*layout.element_format) : nullptr;
    for (int i = 0; i < layout.elements; ++i) {
        BlockElement& element = elements[i];
        element.code = PackedCode(element_bytes, i, layout.element_bits);
        element.code_value =
            table != nullptr ? table[element.code] : Integer(static_cast<std::int8_t>(element.code), kMxint8Exponent);
        element.value = Multiply(scale.factor, element.code_value);
    }
}

}  // namespace tavolix::blocks
