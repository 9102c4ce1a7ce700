#include "tavolix/buffer/buffer_rows.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "tavolix/exact/float_text.hpp"
#include "tavolix/support/text.hpp"

#include "support/assert.hpp"

namespace tavolix {
namespace {

void fill_integer(const ElementType& type, const Element& element, BufferRow& row) {
    const int bits = type.integer_bits;
    row.hex = HexText(element.bits, bits / 4);
    row.class_name = "integer";
    const std::uint64_t word = element.bits.lo;
    char digits[24];  // a sign and the 20 digits of 2^64 - 1
    std::to_chars_result end{};
    if (type.is_signed && bits < 64 && ((word >> (bits - 1)) & 1U) != 0) {
        // Two's complement: the value is word - 2^bits.
        const std::uint64_t magnitude = (std::uint64_t{1} << bits) - word;
        digits[0] = '-';
        end = std::to_chars(digits + 1, digits + sizeof digits, magnitude);
    } else if (type.is_signed && bits == 64 && (word >> 63) != 0) {
        digits[0] = '-';
        end = std::to_chars(digits + 1, digits + sizeof digits, ~word + 1);
    } else {
        end = std::to_chars(digits, digits + sizeof digits, word);
    }
    row.shortest.assign(digits, end.ptr);
}

}  // namespace

void FillRow(const ElementType& type, const Element& element, bool with_exact, BufferRow& row) {
    row.index = element.index;
    row.offset = element.offset;
    row.nibble = element.nibble;
    row.bits = element.bits;
    row.exact.clear();
    switch (type.kind) {
        case ElementKind::integer:
            fill_integer(type, element, row);
            if (with_exact) row.exact = row.shortest;
            return;
        case ElementKind::boolean:
            row.hex = HexText(element.bits, 2);
            row.class_name = "bool";
            row.shortest = element.bits.is_zero() ? "false" : "true";
            if (with_exact) row.exact = row.shortest;
            return;
        case ElementKind::block:
            row.hex.clear();
            row.class_name = "";
            row.shortest.clear();
            return;
        case ElementKind::floating: break;
    }
    const FloatFormat& format = type.format;
    if (!IsCodeOf(format, element.bits)) {
        row.hex = HexText(element.bits, format.hex_digits());
        row.class_name = kNotACode;
        row.shortest.clear();
        return;
    }
    row.hex = PatternHex(format, element.bits);
    row.class_name = FloatClassName(ClassOf(format, element.bits));
    row.shortest = ShortestText(format, element.bits);
    if (with_exact) row.exact = ExactDecimalText(format, element.bits);
}

int CompareValues(const FloatFormat& format, UInt128 a, UInt128 b) {
    const auto x = ValueOf(format, a), y = ValueOf(format, b);
    TAVOLIX_ASSERT(x && y);
    const int sx = x->significand.is_zero() ? 0 : (x->negative ? -1 : 1);
    const int sy = y->significand.is_zero() ? 0 : (y->negative ? -1 : 1);
    if (sx != sy || sx == 0) return sx - sy;
    // Same sign: compare the magnitudes by their top bit, then bit by bit.
    const int top_x = x->significand.bit_length() + x->exponent, top_y = y->significand.bit_length() + y->exponent;
    int magnitude = 0;
    if (top_x != top_y) {
        magnitude = top_x < top_y ? -1 : 1;
    } else {
        const int low = std::min(x->exponent, y->exponent);
        const UInt128 mx = x->significand << (x->exponent - low), my = y->significand << (y->exponent - low);
        magnitude = mx < my ? -1 : (mx == my ? 0 : 1);
    }
    return sx * magnitude;
}

}  // namespace tavolix
