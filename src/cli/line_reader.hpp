// Input split into lines as std::getline splits it -- '\n' ends a line, the
// last line needs none -- with one '\r' before the end dropped, so that files
// written with CR LF read the same. A read that fails ends the lines: what
// came of the line it cut is dropped, for it is no line that was sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "byte_streams.hpp"
#include "gathered_bytes.hpp"

namespace tavolix::cli {

// A line as read: whole, or -- a line longer than the reader's bound, which
// no number needs -- cut: passed over with only its ends and its length kept.
struct InputLine {
    std::string_view text;     // the line; of a cut line, its first bytes
    std::string_view tail;     // of a cut line, its last bytes; else empty
    std::uint64_t length = 0;  // of the whole line, in bytes
    bool cut = false;
};

class LineReader {
public:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    // Lines of more bytes than this before their '\n' are cut.
    static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 28;  // 256 MiB
    // Of a cut line, this many bytes are kept at either end.
    static constexpr std::size_t kCutEndBytes = 32;

    explicit LineReader(ByteSource& source, std::size_t block_size = kBlockSize, std::size_t max_line = kMaxLineBytes);

    // The next line, valid until the next call; nothing at the end of the
    // input or after a read failed.
    std::optional<InputLine> next();

    // The errno value of the read that failed, or 0 while none has.
    int error() const { return error_; }

private:
    InputLine finish(std::size_t length, std::size_t skip);
    std::string_view take(std::size_t length, std::size_t skip);
    void pass_over(std::size_t length);
    void add_to_cut(std::string_view bytes);
    void read_more();

    ByteSource& source_;
    std::size_t block_size_, max_line_;
    std::unique_ptr<char[]> block_;  // bytes read and not yet taken: [begin_, end_)
    std::size_t begin_ = 0, end_ = 0;
    bool ended_ = false;
    int error_ = 0;
    // Only a line that does not fit in a block is gathered here, and only
    // until the next call: memory stays that of one block and one line of
    // at most max_line_ bytes.
    GatheredBytes long_line_;
    // The line being passed over, once it is longer than max_line_.
    bool cutting_ = false;
    std::string cut_head_, cut_tail_;
    std::uint64_t cut_length_ = 0;
};

}  // namespace tavolix::cli
