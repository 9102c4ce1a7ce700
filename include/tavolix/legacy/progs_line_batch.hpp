// The line BuildPROGSLine lays out, for a batch of doubles (tavolix-cli's
// dec): the user's pieces are joined once for all of them rather than once
// per double, and each line is written over the last.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tavolix/legacy/progs_line.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

class TAVOLIX_API PROGSLineBatch {
public:
    explicit PROGSLineBatch(const LinePieces& pieces);

    // The line of the double with these bits and this comment text; valid
    // until the next call.
    std::string_view compose(std::uint64_t bits, std::string_view comment_text);

private:
    // "  " directive separator prefix B0 (separator " " prefix Bk)x7 " "
    // comment: every line is this text with its own byte digits, and then
    // its comment text.
    std::string line_;
    std::array<std::size_t, 8> byte_at_{};  // where the two digits of each byte go
    std::size_t fixed_size_ = 0;
};

// The sixteen upper-case hex digits of a double's bits, most significant
// first, by the batch line's table: one lookup a byte, nothing allocated.
TAVOLIX_API void ImageHexDigits(std::uint64_t bits, char (&digits)[16]);

}  // namespace tavolix
