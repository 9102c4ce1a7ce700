#include "tavolix/legacy/progs_line.hpp"

#include <bit>

#include "tavolix/legacy/format_dec.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {

std::string LayoutPROGSLine(const std::array<std::uint8_t, 8>& bytes, const LinePieces& pieces,
                            const std::string& comment_text) {
    std::string line = "  " + pieces.directive + pieces.separator + pieces.prefix + HexText(bytes[0], 2);
    for (std::size_t k = 1; k < bytes.size(); ++k) {
        line += pieces.separator + " " + pieces.prefix + HexText(bytes[k], 2);
    }
    return line + " " + pieces.comment + comment_text;
}

std::string BuildPROGSLine(const TIEEEBytes& image, const LinePieces& pieces, char decimal_separator) {
    const double value = std::bit_cast<double>(ImageBits(image));
    return LayoutPROGSLine(image, pieces, FormatDEC(value, decimal_separator));
}

}  // namespace tavolix
