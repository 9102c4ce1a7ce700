// Input split into lines as std::getline splits it -- '\n' ends a line, the
// last line needs none -- with one '\r' before the end dropped, so that files
// written with CR LF read the same. A read that fails ends the lines: what
// came of the line it cut is dropped, for it is no line that was sent.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "byte_streams.hpp"

namespace tavolix::cli {

class LineReader {
public:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    explicit LineReader(ByteSource& source, std::size_t block_size = kBlockSize);

    // The next line, valid until the next call; nothing at the end of the
    // input or after a read failed.
    std::optional<std::string_view> next();

    // The errno value of the read that failed, or 0 while none has.
    int error() const { return error_; }

private:
    std::string_view take(std::size_t length, std::size_t skip);
    void read_more();

    ByteSource& source_;
    std::size_t block_size_;
    std::unique_ptr<char[]> block_;  // bytes read and not yet taken: [begin_, end_)
    std::size_t begin_ = 0, end_ = 0;
    bool ended_ = false;
    int error_ = 0;
    // Only a line that does not fit in a block is gathered here, and only
    // until the next call: memory stays that of one block and one line.
    std::string long_line_;
};

}  // namespace tavolix::cli
