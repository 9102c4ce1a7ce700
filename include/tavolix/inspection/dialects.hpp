// The bytes of a pattern as data lines for the assemblers and languages that
// programmers paste constants into: a double's, and any format's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tavolix/format/formats.hpp"
#include "tavolix/legacy/ieee_bytes.hpp"
#include "tavolix/legacy/progs_line.hpp"
#include "tavolix/support/export.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix {

enum class ByteOrder { big, little };
enum class Dialect { window, nasm, gas, masm, avr, c };

// Every dialect, in the order the views offer them, with its name (as
// DialectNamed reads it) and the name shown.
struct DialectChoice {
    Dialect dialect;
    const char* name;
    const char* shown;
};
TAVOLIX_API std::span<const DialectChoice> Dialects();
TAVOLIX_API const char* DialectName(Dialect dialect);
TAVOLIX_API const char* ByteOrderName(ByteOrder order);                      // "big", "little"
TAVOLIX_API const char* ByteOrderShown(ByteOrder order);                     // "Big-endian", "Little-endian"
TAVOLIX_API std::optional<Dialect> DialectNamed(std::string_view name);      // "window", "nasm", ...
TAVOLIX_API std::optional<ByteOrder> ByteOrderNamed(std::string_view name);  // "big", "little"

// The eight bytes as they lie in memory on a target of the given order.
TAVOLIX_API std::array<std::uint8_t, 8> BytesInOrder(const TIEEEBytes& image, ByteOrder order);

// The lines of a double: the main window's line laid out with `pieces`, and
// for the other dialects PatternDataLines' binary64 lines.
TAVOLIX_API std::vector<std::string> DialectLines(const TIEEEBytes& image, Dialect dialect, ByteOrder order,
                                                  const LinePieces& pieces, const std::string& comment_text);

// The width / 8 bytes of a pattern of any format as they lie in memory on a
// target of the given order (one byte for a narrower format; a 4-bit code in
// the byte's low nibble for little, as the first of two packed codes, and in
// the high nibble for big).
TAVOLIX_API std::vector<std::uint8_t> PatternBytes(const FloatFormat& format, UInt128 bits, ByteOrder order);

// One to three lines for a pattern of any format, each ending with
// `comment_text` as a comment, in the dialect's own forms:
//   nasm  dw/dd/dq with the pattern's bits; for 80 and 128 bits dt/do with
//         the hex-float literal of a value (NASM takes no integer there),
//         nothing for the rest; always a db byte list.
//   gas   .short/.long/.quad/.octa with the bits (no directive takes an
//         80-bit integer); always a .byte list.
//   masm  WORD for 16 bits, REAL4/REAL8/REAL10 with the encoded-real digits
//         and 'r', a BYTE list for 128 bits (MASM initialises nothing wider
//         than 80 bits from a constant).
//   avr   a .db byte list.
//   c     the bits: uint16_t/uint32_t/uint64_t with UINT16_C..UINT64_C, a
//         uint8_t array for 80 and 128 bits; then the value in the format's
//         type with its literal suffix: _Float16 f16, float f, double,
//         long double L (x87), __float128 Q (GCC); INFINITY and -INFINITY
//         for the infinities, NAN for the positive quiet NaN without payload
//         (what NAN gives). No value line for bfloat16, which has no C type,
//         nor for the other NaNs and the x87 encodings, which no literal gives.
// Byte lists follow `order`; whole-word forms are the pattern itself. The
// window's dialect is for binary64 alone: DialectLines with the window's
// default pieces there, nothing for the other formats. For binary64 every
// dialect gives exactly what DialectLines gives.
TAVOLIX_API std::vector<std::string> PatternDataLines(const FloatFormat& format, UInt128 bits, Dialect dialect,
                                                      ByteOrder order, const std::string& comment_text);

// Whether the dialect's lines for the format hold a list of bytes, whose
// order is a choice (the others are whole words: the pattern itself).
TAVOLIX_API bool HasByteList(const FloatFormat& format, Dialect dialect);

}  // namespace tavolix
