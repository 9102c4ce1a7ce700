/*
 * Composes lines of eight hex bytes and a trailing comment in one reused string. The constructor
 * writes the fixed text around "00" placeholders and notes each one's offset; compose then
 * overwrites just those digits and swaps the comment.
 */
#include "tavolix/legacy/progs_line_batch.hpp"

#include <cstring>

#include "support/hex_digits.hpp"

namespace tavolix {
namespace {

// The two upper-case hex digits of every byte value, one table lookup a byte.
constexpr std::array<char, 512> kByteDigits = [] {
    std::array<char, 512> table{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        table[2 * byte] = kUpperHexDigits[byte >> 4];
        table[2 * byte + 1] = kUpperHexDigits[byte & 0xF];
    }
    return table;
}();

void put_byte(char* at, unsigned byte) { std::memcpy(at, &kByteDigits[2 * byte], 2); }

}  // namespace

PROGSLineBatch::PROGSLineBatch(const LinePieces& pieces)
    : line_("  " + pieces.directive + pieces.separator + pieces.prefix) {
    for (std::size_t k = 0; k < byte_at_.size(); ++k) {
        if (k > 0) line_ += pieces.separator + " " + pieces.prefix;
        byte_at_[k] = line_.size();
        line_ += "00";
    }
    line_ += " " + pieces.comment;
    fixed_size_ = line_.size();
}

// The returned view points into line_, so the next compose call overwrites what it shows.
std::string_view PROGSLineBatch::compose(std::uint64_t bits, std::string_view comment_text) {
    for (std::size_t k = 0; k < byte_at_.size(); ++k) {
        put_byte(line_.data() + byte_at_[k], static_cast<unsigned>(bits >> (56 - 8 * k)) & 0xFF);
    }
    // Cutting back to the fixed part drops the previous call's comment and leaves the byte offsets
    // valid.
    line_.resize(fixed_size_);
    line_ += comment_text;
    return line_;
}

// Fills all sixteen characters, the top byte first, and adds no terminator.
void ImageHexDigits(std::uint64_t bits, char (&digits)[16]) {
    for (std::size_t k = 0; k < 8; ++k) put_byte(digits + 2 * k, static_cast<unsigned>(bits >> (56 - 8 * k)) & 0xFF);
}

}  // namespace tavolix
