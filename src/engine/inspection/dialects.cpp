#include "tavolix/inspection/dialects.hpp"

#include <array>

#include "tavolix/format/binary64.hpp"

namespace tavolix {
namespace {

constexpr std::array<DialectChoice, 6> kDialects{{
    {Dialect::nasm, "nasm", "NASM"},
    {Dialect::gas, "gas", "GNU as"},
    {Dialect::masm, "masm", "MASM"},
    {Dialect::avr, "avr", "AVR"},
    {Dialect::c, "c", "C"},
    {Dialect::window, "window", "The main window's line"},
}};

}  // namespace

std::span<const DialectChoice> Dialects() { return kDialects; }

const char* DialectName(Dialect dialect) {
    for (const DialectChoice& d : kDialects) {
        if (d.dialect == dialect) return d.name;
    }
    return "nasm";
}

const char* ByteOrderName(ByteOrder order) { return order == ByteOrder::little ? "little" : "big"; }
const char* ByteOrderShown(ByteOrder order) { return order == ByteOrder::little ? "Little-endian" : "Big-endian"; }

std::optional<Dialect> DialectNamed(std::string_view name) {
    for (const DialectChoice& d : kDialects) {
        if (d.name == name) return d.dialect;
    }
    return std::nullopt;
}

std::optional<ByteOrder> ByteOrderNamed(std::string_view name) {
    if (name == "big") return ByteOrder::big;
    if (name == "little") return ByteOrder::little;
    return std::nullopt;
}

std::array<std::uint8_t, 8> BytesInOrder(const TIEEEBytes& image, ByteOrder order) {
    std::array<std::uint8_t, 8> bytes = image;
    if (order == ByteOrder::little) {
        for (std::size_t k = 0; k < 4; ++k) std::swap(bytes[k], bytes[7 - k]);
    }
    return bytes;
}

std::vector<std::string> DialectLines(const TIEEEBytes& image, Dialect dialect, ByteOrder order,
                                      const LinePieces& pieces, const std::string& comment_text) {
    if (dialect == Dialect::window) return {LayoutPROGSLine(BytesInOrder(image, order), pieces, comment_text)};
    return PatternDataLines(kBinary64, UInt128{ImageBits(image)}, dialect, order, comment_text);
}

}  // namespace tavolix
