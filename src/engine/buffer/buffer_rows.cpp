#include "tavolix/buffer/buffer_rows.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "tavolix/exact/float_text.hpp"

#include "support/assert.hpp"
#include "support/hex_digits.hpp"

namespace tavolix {
namespace {

// HexText(value, min_digits) written over `out`'s characters: resized, not
// rebuilt, so that no allocation happens once its room is large enough.
void write_hex(UInt128 value, int min_digits, std::string& out) {
    const int needed = std::max({1, min_digits, (value.bit_length() + 3) / 4});
    out.resize(static_cast<std::size_t>(needed));
    char* at = out.data() + needed;
    if (value.hi == 0) {
        // Up to 16 digits: one word's shifts, the common case.
        std::uint64_t word = value.lo;
        for (int i = 0; i < needed; ++i, word >>= 4) *--at = kUpperHexDigits[word & 0xF];
        return;
    }
    for (int i = 0; i < needed; ++i, value = value >> 4) *--at = kUpperHexDigits[value.lo & 0xF];
}

template <std::size_t N>
void move_bytes(char* to, const char* from) {
    char bytes[N];
    std::memcpy(bytes, from, N);
    std::memcpy(to, bytes, N);
}

// `out` made the text [begin, end), a few dozen bytes at most, in its own
// room: resized (no allocation once it has grown) and filled by two
// overlapping moves of a fixed size, where assign() would take the general
// route of replace() and a call of memcpy for every row.
void set_short_text(std::string& out, const char* begin, const char* end) {
    const std::size_t size = static_cast<std::size_t>(end - begin);
    out.resize(size);
    char* to = out.data();
    if (size > 32) {
        std::memcpy(to, begin, size);
    } else if (size >= 16) {
        move_bytes<16>(to, begin);
        move_bytes<16>(to + size - 16, begin + size - 16);
    } else if (size >= 8) {
        move_bytes<8>(to, begin);
        move_bytes<8>(to + size - 8, begin + size - 8);
    } else if (size >= 4) {
        move_bytes<4>(to, begin);
        move_bytes<4>(to + size - 4, begin + size - 4);
    } else if (size > 0) {
        to[0] = begin[0];
        to[size / 2] = begin[size / 2];
        to[size - 1] = begin[size - 1];
    }
}

// An integer's decimal digits at `out`: two's complement read as signed
// where the type is.
char* write_integer(const ElementType& type, std::uint64_t word, char* out) {
    const int bits = type.integer_bits;
    char* const end = out + 24;  // a sign and the 20 digits of 2^64 - 1
    if (type.is_signed && bits < 64 && ((word >> (bits - 1)) & 1U) != 0) {
        // Two's complement: the value is word - 2^bits.
        *out = '-';
        return std::to_chars(out + 1, end, (std::uint64_t{1} << bits) - word).ptr;
    }
    if (type.is_signed && bits == 64 && (word >> 63) != 0) {
        *out = '-';
        return std::to_chars(out + 1, end, ~word + 1).ptr;
    }
    return std::to_chars(out, end, word).ptr;
}

}  // namespace

RowWriter::RowWriter(const ElementType& type) : type_(type) {
    if (type.kind == ElementKind::floating) shortest_ = ShortestWriterFor(type.format);
}

void RowWriter::fill_without_shortest(const Element& element, bool with_exact, BufferRow& row) const {
    row.index = element.index;
    row.offset = element.offset;
    row.nibble = element.nibble;
    row.bits = element.bits;
    row.shortest.clear();
    row.exact.clear();
    switch (type_.kind) {
        case ElementKind::integer:
        case ElementKind::boolean: {
            const bool integer = type_.kind == ElementKind::integer;
            write_hex(element.bits, integer ? type_.integer_bits / 4 : 2, row.hex);
            row.class_name = integer ? "integer" : "bool";
            if (with_exact) {
                // Every digit is exact: the exact text is the shortest.
                char text[kShortestTextCapacity];
                row.exact.assign(text, write_shortest(element, text));
            }
            return;
        }
        case ElementKind::block:
            row.hex.clear();
            row.class_name = "";
            return;
        case ElementKind::floating: break;
    }
    const FloatFormat& format = type_.format;
    write_hex(element.bits, format.hex_digits(), row.hex);
    if (!IsCodeOf(format, element.bits)) {
        row.class_name = kNotACode;
        return;
    }
    row.class_name = FloatClassName(ClassOf(format, element.bits));
    if (with_exact) row.exact = ExactDecimalText(format, element.bits);
}

char* RowWriter::write_shortest(const Element& element, char* out) const {
    switch (type_.kind) {
        case ElementKind::integer: return write_integer(type_, element.bits.lo, out);
        case ElementKind::boolean: {
            const std::string_view text = element.bits.is_zero() ? "false" : "true";
            std::memcpy(out, text.data(), text.size());
            return out + text.size();
        }
        case ElementKind::block: return out;
        case ElementKind::floating: break;
    }
    if (!IsCodeOf(type_.format, element.bits)) return out;
    return shortest_(type_.format, element.bits, out);
}

void RowWriter::fill(const Element& element, bool with_exact, BufferRow& row) const {
    fill_without_shortest(element, with_exact, row);
    // The writers store whole words past a text's end: written here, then
    // moved into the row's room.
    char text[kShortestTextCapacity];
    set_short_text(row.shortest, text, write_shortest(element, text));
}

void FillRow(const ElementType& type, const Element& element, bool with_exact, BufferRow& row) {
    RowWriter(type).fill(element, with_exact, row);
}

int CompareValues(const FloatFormat& format, UInt128 a, UInt128 b) {
    if (!format.explicit_integer_bit) {
        // Every format but x87 orders its magnitudes as its codes without the
        // sign: exponent above fraction, nothing else. (x87's unnormals and
        // pseudo-denormals break that, and go the exact way.)
        const int sign_bit = format.width - 1;
        const UInt128 magnitude_mask = format.has_sign ? UInt128::low_mask(sign_bit) : UInt128::low_mask(format.width);
        const UInt128 ma = a & magnitude_mask, mb = b & magnitude_mask;
        const bool na = format.has_sign && a.bit(sign_bit), nb = format.has_sign && b.bit(sign_bit);
        const int sa = ma.is_zero() && format.has_zero() ? 0 : (na ? -1 : 1);
        const int sb = mb.is_zero() && format.has_zero() ? 0 : (nb ? -1 : 1);
        if (sa != sb || sa == 0) return sa - sb;
        const int magnitude = ma < mb ? -1 : (ma == mb ? 0 : 1);
        return sa * magnitude;
    }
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
