#include "progs_line.hpp"

#include <bit>

#include "format_dec.hpp"

namespace tavolix {

std::string BuildPROGSLine(const TIEEEBytes& image, const LinePieces& pieces, char decimal_separator) {
    std::string line = "  " + pieces.directive + pieces.separator + pieces.prefix + HexText(image[0], 2);
    for (std::size_t k = 1; k < image.size(); ++k) {
        line += pieces.separator + " " + pieces.prefix + HexText(image[k], 2);
    }
    const double value = std::bit_cast<double>(ImageBits(image));
    return line + " " + pieces.comment + FormatDEC(value, decimal_separator);
}

}  // namespace tavolix
