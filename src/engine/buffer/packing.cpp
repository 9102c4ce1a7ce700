/*
 * Packs element codes into bytes and renders bytes as text. The packer takes codes one at a time
 * and holds back those that do not yet fill a whole byte group, so finish must follow the last
 * add. The text half writes hex lines or a C array, both through one digit helper, and the array's
 * name has to pass the identifier check first.
 */
#include "tavolix/buffer/packing.hpp"

#include <string>

#include "support/assert.hpp"

namespace tavolix {
namespace {

void put_hex_byte(std::string& out, std::uint8_t byte) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

}  // namespace

void BytePacker::add(UInt128 pattern, std::vector<std::uint8_t>& bytes) {
    // Four 6-bit codes fill 24 bits, the first in the lowest. Codes 1, 2, 3, 4 make 0x103081, sent
    // low byte first as 81 30 10.
    if (bits_ == 6) {
        pending_ |= static_cast<unsigned>(pattern.lo & 0x3FU) << (6 * sixes_pending_);
        if (++sixes_pending_ == 4) {
            for (int i = 0; i < 3; ++i) bytes.push_back(static_cast<std::uint8_t>((pending_ >> (8 * i)) & 0xFFU));
            pending_ = 0;
            sixes_pending_ = 0;
        }
        return;
    }
    if (bits_ <= 4) {
        const unsigned code = static_cast<unsigned>(pattern.lo & 0x0FU);
        if (!half_pending_) {
            pending_ = code;
            half_pending_ = true;
            return;
        }
        const unsigned first = pending_, second = code;
        // Codes 0xA then 0xB give 0xBA with the low nibble first, 0xAB otherwise.
        bytes.push_back(static_cast<std::uint8_t>(low_nibble_first_ ? (second << 4) | first : (first << 4) | second));
        half_pending_ = false;
        return;
    }
    TAVOLIX_ASSERT(bits_ % 8 == 0 && bits_ <= 128);
    const int size = bits_ / 8;
    for (int i = 0; i < size; ++i) {
        // The place counts from the least significant byte: big-endian 0x1234 takes place 1, then
        // 0, giving 12 34.
        const int place = big_endian_ ? size - 1 - i : i;
        bytes.push_back(static_cast<std::uint8_t>((pattern >> (8 * place)).lo & 0xFFU));
    }
}

void BytePacker::finish(std::vector<std::uint8_t>& bytes) {
    if (sixes_pending_ != 0) {
        // Whole bytes of the codes given: 6, 12 or 18 bits take 1, 2 or 3.
        const int used = (6 * sixes_pending_ + 7) / 8;
        for (int i = 0; i < used; ++i) bytes.push_back(static_cast<std::uint8_t>((pending_ >> (8 * i)) & 0xFFU));
        pending_ = 0;
        sixes_pending_ = 0;
        return;
    }
    if (!half_pending_) return;
    // The missing partner counts as zero: a lone 0xA becomes 0x0A or 0xA0.
    bytes.push_back(static_cast<std::uint8_t>(low_nibble_first_ ? pending_ : pending_ << 4));
    half_pending_ = false;
}

std::string HexLinesText(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        put_hex_byte(out, bytes[i]);
        // The last byte ends its line even when the line is short; empty input gives no text at
        // all.
        out += (i + 1) % kHexBytesPerLine == 0 || i + 1 == bytes.size() ? '\n' : ' ';
    }
    return out;
}

std::string CIdentifierRefusal(std::string_view name) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.empty() || !letter(name[0])) return "a C name begins with a letter or '_'";
    for (const char c : name) {
        if (!letter(c) && !digit(c)) return "a C name holds only letters, digits and '_'";
    }
    return {};
}

std::string CArrayText(std::span<const std::uint8_t> bytes, std::string_view name) {
    TAVOLIX_ASSERT(CIdentifierRefusal(name).empty());
    std::string out = "static const unsigned char ";
    out += name;
    out += "[" + std::to_string(bytes.size()) + "] = {\n";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % kCArrayBytesPerLine == 0) out += "    ";
        out += "0x";
        put_hex_byte(out, bytes[i]);
        // C allows a comma after the last initializer, so the final byte needs no case of its own.
        out += (i + 1) % kCArrayBytesPerLine == 0 || i + 1 == bytes.size() ? ",\n" : ", ";
    }
    out += "};\n";
    return out;
}

}  // namespace tavolix
