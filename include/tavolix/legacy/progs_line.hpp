// The line of assembler data directives offered for copying.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tavolix/legacy/decimal_separator.hpp"
#include "tavolix/legacy/ieee_bytes.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

// The four user-editable pieces, used exactly as they stand.
struct LinePieces {
    std::string directive = ".db";
    std::string separator = ", ";
    std::string prefix = "0x";
    std::string comment = ";";
};

// "  " directive sep prefix B0 (sep " " prefix Bk)x7 " " comment value, where
// value is the rendering of the number the image holds -- so an infinity
// reads "INF" or "-INF".
TAVOLIX_API std::string BuildPROGSLine(const TIEEEBytes& image, const LinePieces& pieces,
                                       DecimalSeparator decimal_separator);

// The same layout for bytes in any order and any comment text.
TAVOLIX_API std::string LayoutPROGSLine(const std::array<std::uint8_t, 8>& bytes, const LinePieces& pieces,
                                        const std::string& comment_text);

}  // namespace tavolix
