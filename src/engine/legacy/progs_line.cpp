#include "tavolix/legacy/progs_line.hpp"

#include <bit>

#include "tavolix/legacy/format_dec.hpp"
#include "tavolix/legacy/progs_line_batch.hpp"

namespace tavolix {

std::string LayoutPROGSLine(const std::array<std::uint8_t, 8>& bytes, const LinePieces& pieces,
                            const std::string& comment_text) {
    // The batch holds the layout; the bytes go in as a word, the first on top.
    std::uint64_t word = 0;
    for (const std::uint8_t b : bytes) word = word << 8 | b;
    PROGSLineBatch layout(pieces);
    return std::string(layout.compose(word, comment_text));
}

std::string BuildPROGSLine(const TIEEEBytes& image, const LinePieces& pieces, DecimalSeparator decimal_separator) {
    const double value = std::bit_cast<double>(ImageBits(image));
    return LayoutPROGSLine(image, pieces, FormatDEC(value, decimal_separator));
}

}  // namespace tavolix
