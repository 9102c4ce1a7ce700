// Data lines for a pattern of any format, in each dialect.
#include "tavolix/inspection/dialects.hpp"

#include <algorithm>
#include <optional>

#include "support/hex_digits.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/format/float_pattern.hpp"
#include "tavolix/inspection/c_literals.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {
namespace {

// "0x3F, 0xB9": the byte values of a list, written in place (a line of
// them is laid out at every keystroke).
std::string byte_list(const std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kPerByte = 6;  // "0x3F, "
    std::string list;
    list.reserve(bytes.size() * kPerByte);
    for (const std::uint8_t b : bytes) {
        if (!list.empty()) list += ", ";
        const char digits[] = {'0', 'x', kUpperHexDigits[b >> 4], kUpperHexDigits[b & 0xF]};
        list.append(digits, sizeof digits);
    }
    return list;
}

// A MASM hexadecimal number must start with a decimal digit.
std::string masm_hex(const std::string& digits) { return (digits[0] >= 'A' ? "0" : "") + digits; }

std::string masm_byte_list(const std::vector<std::uint8_t>& bytes) {
    std::string list;
    for (const std::uint8_t b : bytes) list += (list.empty() ? "" : ", ") + masm_hex(HexText(b, 2)) + "h";
    return list;
}

// Whether the pattern is what its hex-float literal reads back to: zeros,
// subnormals and normals (the x87 pseudo-denormals and unnormals read back
// as another pattern of the same value).
bool literal_gives_pattern(const FloatFormat& format, UInt128 bits) {
    const FloatClass c = ClassOf(format, bits);
    return c == FloatClass::zero || c == FloatClass::subnormal || c == FloatClass::normal;
}

std::vector<std::string> nasm_lines(const FloatFormat& format, UInt128 bits, const std::vector<std::uint8_t>& bytes,
                                    const std::string& comment) {
    const std::string tail = " ; " + comment;
    std::vector<std::string> lines;
    lines.reserve(2);  // the directive's line where there is one, and the bytes'
    switch (format.width) {
        case 16: lines.push_back("dw 0x" + PatternHex(format, bits) + tail); break;
        case 32: lines.push_back("dd 0x" + PatternHex(format, bits) + tail); break;
        case 64: lines.push_back("dq 0x" + PatternHex(format, bits) + tail); break;
        // DT and DO take floating-point constants only, never integers: the
        // hex-float literal, exact, where one gives the pattern.
        case 80:
        case 128:
            if (literal_gives_pattern(format, bits)) {
                lines.push_back((format.width == 80 ? "dt " : "do ") + HexFloatText(format, bits) + tail);
            }
            break;
        default: break;
    }
    lines.push_back("db " + byte_list(bytes) + tail);
    return lines;
}

std::vector<std::string> gas_lines(const FloatFormat& format, UInt128 bits, const std::vector<std::uint8_t>& bytes,
                                   const std::string& comment) {
    // C-style comments: the one comment form GNU as takes on every target.
    const std::string tail = " /* " + comment + " */";
    std::vector<std::string> lines;
    const char* directive = format.width == 16    ? ".short"
                            : format.width == 32  ? ".long"
                            : format.width == 64  ? ".quad"
                            : format.width == 128 ? ".octa"
                                                  : nullptr;  // no 80-bit integer directive
    if (directive != nullptr) lines.push_back(std::string(directive) + " 0x" + PatternHex(format, bits) + tail);
    lines.push_back(".byte " + byte_list(bytes) + tail);
    return lines;
}

std::vector<std::string> masm_lines(const FloatFormat& format, UInt128 bits, const std::vector<std::uint8_t>& bytes,
                                    const std::string& comment) {
    const std::string tail = " ; " + comment;
    const std::string digits = masm_hex(PatternHex(format, bits));
    switch (format.width) {
        case 16: return {"WORD " + digits + "h" + tail};
        // Encoded reals: exactly the pattern's hex digits (one more with the
        // leading 0), then 'r'.
        case 32: return {"REAL4 " + digits + "r" + tail};
        case 64: return {"REAL8 " + digits + "r" + tail};
        case 80: return {"REAL10 " + digits + "r" + tail};
        // MASM's constants stop at 64 bits and an OWORD takes no real: bytes.
        default: return {"BYTE " + masm_byte_list(bytes) + tail};
    }
}

// The literal of the value, or nothing where no literal gives the pattern.
std::optional<std::string> c_literal(const FloatFormat& format, UInt128 bits, const char* suffix) {
    const FloatClass c = ClassOf(format, bits);
    if (literal_gives_pattern(format, bits)) return HexFloatText(format, bits) + suffix;
    if (c == FloatClass::infinity) return FieldsOf(format, bits).negative ? "-INFINITY" : "INFINITY";
    // NAN is the positive quiet NaN with no payload; other NaNs only by their bits.
    const UInt128 positive_quiet_nan = DefaultNaNBits(format) & UInt128::low_mask(format.width - 1);
    if (c == FloatClass::quiet_nan && bits == positive_quiet_nan) return "NAN";
    return std::nullopt;
}

std::string c_bits_line(const FloatFormat& format, UInt128 bits, const std::vector<std::uint8_t>& bytes,
                        const std::string& tail) {
    if (format.width > 64) {
        return "static const uint8_t bytes[" + DecimalText(static_cast<std::int64_t>(bytes.size())) + "] = {" +
               byte_list(bytes) + "};" + tail;
    }
    // The narrowest standard unsigned type that holds the pattern.
    const int container = format.width <= 8 ? 8 : format.width <= 16 ? 16 : format.width <= 32 ? 32 : 64;
    const std::string width = DecimalText(container);
    return "static const uint" + width + "_t bits = UINT" + width + "_C(0x" + PatternHex(format, bits) + ");" + tail;
}

std::vector<std::string> c_lines(const FloatFormat& format, UInt128 bits, const std::vector<std::uint8_t>& bytes,
                                 const std::string& comment) {
    if (!HasCType(format)) {
        return {
            c_bits_line(format, bits, bytes, " /* " + std::string(format.name) + ", no C type: " + comment + " */")};
    }
    const std::string tail = " /* " + comment + " */";
    std::vector<std::string> lines{c_bits_line(format, bits, bytes, tail)};
    if (const auto literal = c_literal(format, bits, CLiteralSuffix(format))) {
        lines.push_back("static const " + std::string(CTypeName(format)) + " value = " + *literal + ";" + tail);
    }
    return lines;
}

constexpr int kBitsPerNibble = 4;

}  // namespace

std::vector<std::uint8_t> PatternBytes(const FloatFormat& format, UInt128 bits, ByteOrder order) {
    // A format narrower than a byte takes one byte, its code in the low bits;
    // 4-bit codes pack two to a byte, and the order puts the first of a pair
    // in the low nibble (little) or the high one (big).
    if (format.width <= kBitsPerNibble && order == ByteOrder::big) bits = bits << kBitsPerNibble;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>((format.width + 7) / 8));
    // Most significant byte first, then turned for a little-endian target.
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it, bits = bits >> 8) *it = static_cast<std::uint8_t>(bits.lo);
    if (order == ByteOrder::little) std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

bool HasByteList(const FloatFormat& format, Dialect dialect) {
    switch (dialect) {
        case Dialect::masm: return format.width > 80;
        case Dialect::c: return format.width > 64;
        default: return true;
    }
}

std::vector<std::string> PatternDataLines(const FloatFormat& format, UInt128 bits, Dialect dialect, ByteOrder order,
                                          const std::string& comment_text) {
    const std::vector<std::uint8_t> bytes = PatternBytes(format, bits, order);
    switch (dialect) {
        case Dialect::window:
            if (!SameEncoding(format, kBinary64)) return {};
            // The line the main window writes, from the bytes in the order asked.
            return {LayoutPROGSLine(BytesInOrder(ImageFromBits(bits.lo), order), LinePieces{}, comment_text)};
        case Dialect::nasm: return nasm_lines(format, bits, bytes, comment_text);
        case Dialect::gas: return gas_lines(format, bits, bytes, comment_text);
        case Dialect::masm: return masm_lines(format, bits, bytes, comment_text);
        case Dialect::avr: return {".db " + byte_list(bytes) + " ; " + comment_text};
        case Dialect::c: return c_lines(format, bits, bytes, comment_text);
    }
    return {};
}

}  // namespace tavolix
