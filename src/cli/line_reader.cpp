#include "line_reader.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

namespace tavolix::cli {
namespace {

// The first '\n' in [from, end), or end. Lines are short, and for them a
// word at a time is quicker than a call of memchr. In a word x ^ "\n\n..",
// (x - ones) & ~x & highs marks the first zero byte exactly (marks above it
// may be false), and on a little-endian machine that is its lowest mark.
const char* find_newline(const char* from, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101u, highs = ones * 0x80;
        for (; end - from >= 8; from += 8) {
            std::uint64_t word;
            std::memcpy(&word, from, 8);
            const std::uint64_t x = word ^ (ones * '\n');
            if (const std::uint64_t marks = (x - ones) & ~x & highs; marks != 0) {
                return from + std::countr_zero(marks) / 8;
            }
        }
    }
    while (from != end && *from != '\n') ++from;
    return from;
}

std::string_view without_carriage_return(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

LineReader::LineReader(ByteSource& source, std::size_t block_size, std::size_t max_line)
    : source_(source),
      block_size_(block_size > 0 ? block_size : 1),
      max_line_(max_line),
      block_(new char[block_size_]) {}

std::optional<InputLine> LineReader::next() {
    long_line_.release();
    cutting_ = false;
    for (;;) {
        const char* start = block_.get() + begin_;
        const char* newline = find_newline(start, block_.get() + end_);
        if (newline != block_.get() + end_) return finish(static_cast<std::size_t>(newline - start), 1);
        if (ended_) {
            if (begin_ == end_ && long_line_.empty() && !cutting_) return std::nullopt;
            return finish(end_ - begin_, 0);  // the last line, with no '\n'
        }
        // A line that has outgrown the bound is gathered no further.
        if (cutting_ || long_line_.size() + (end_ - begin_) > max_line_) pass_over(end_ - begin_);
        read_more();
    }
}

// The line whose last `length` bytes are at the front of the block, and
// `skip` bytes of line end after it.
InputLine LineReader::finish(std::size_t length, std::size_t skip) {
    if (!cutting_ && long_line_.size() + length <= max_line_) {
        const std::string_view text = take(length, skip);
        return {text, {}, text.size(), false};
    }
    pass_over(length);
    begin_ += skip;
    if (!cut_tail_.empty() && cut_tail_.back() == '\r') {
        if (cut_head_.size() == cut_length_) cut_head_.pop_back();
        cut_tail_.pop_back();
        --cut_length_;
    }
    if (cut_tail_.size() > kCutEndBytes) cut_tail_.erase(0, cut_tail_.size() - kCutEndBytes);
    return {cut_head_, cut_tail_, cut_length_, true};
}

std::string_view LineReader::take(std::size_t length, std::size_t skip) {
    const char* start = block_.get() + begin_;
    begin_ += length + skip;
    if (long_line_.empty()) return without_carriage_return({start, length});
    long_line_.append({start, length});
    return without_carriage_return(long_line_.view());
}

// The next `length` bytes of the block go into the line being passed over
// (what was gathered of it first): only its ends and its length are kept.
void LineReader::pass_over(std::size_t length) {
    if (!cutting_) {
        cutting_ = true;
        cut_head_.clear();
        cut_tail_.clear();
        cut_length_ = 0;
        add_to_cut(long_line_.view());
        long_line_.release();
    }
    add_to_cut({block_.get() + begin_, length});
    begin_ += length;
}

void LineReader::add_to_cut(std::string_view bytes) {
    cut_length_ += bytes.size();
    if (cut_head_.size() < kCutEndBytes) cut_head_.append(bytes.substr(0, kCutEndBytes - cut_head_.size()));
    // One byte more than the tail shows, for a '\r' at the end to go.
    constexpr std::size_t kKept = kCutEndBytes + 1;
    if (bytes.size() >= kKept) {
        cut_tail_.assign(bytes.substr(bytes.size() - kKept));
    } else {
        cut_tail_.append(bytes);
        if (cut_tail_.size() > kKept) cut_tail_.erase(0, cut_tail_.size() - kKept);
    }
}

void LineReader::read_more() {
    if (begin_ == 0 && end_ == block_size_) {
        // A block without a line end: the line goes on in the next one.
        long_line_.append({block_.get(), end_});
        end_ = 0;
    } else if (begin_ > 0) {
        std::memmove(block_.get(), block_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const std::size_t count = source_.read_some(block_.get() + end_, block_size_ - end_);
    end_ += count;
    if (count > 0) return;
    ended_ = true;
    error_ = source_.error();
    if (error_ != 0) {
        begin_ = end_ = 0;
        long_line_.release();
        cutting_ = false;
    }
}

}  // namespace tavolix::cli
