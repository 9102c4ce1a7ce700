#include "json.hpp"

#include <cstdint>
#include <cstring>

#include "tavolix/support/utf8.hpp"

namespace tavolix::cli {
namespace {

constexpr bool passes_as_is(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

// passes_as_is for all eight bytes of a word at once, so that plain text is
// gone through a word at a time. A byte below n shows in (w - n*ones) & ~w,
// exactly: no borrow crosses into a byte unless a lower one is below n.
constexpr bool all_pass_as_is(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101u, highs = ones * 0x80;
    constexpr auto has_below = [](std::uint64_t w, std::uint64_t n) { return ((w - ones * n) & ~w & highs) != 0; };
    return (word & highs) == 0 && !has_below(word, 0x20) && !has_below(word ^ (ones * '"'), 1) &&
           !has_below(word ^ (ones * '\\'), 1);
}

}  // namespace

std::size_t PassingPrefix(std::string_view bytes) {
    const auto word_at = [&bytes](std::size_t i) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        return word;
    };
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (size - i >= 8 && all_pass_as_is(word_at(i))) i += 8;
    // Fewer than eight bytes left: the last eight, overlapping bytes already
    // looked at, settle them at once.
    if (i < size && size - i < 8 && size >= 8 && all_pass_as_is(word_at(size - 8))) return size;
    while (i < size) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (passes_as_is(c)) {
            ++i;
        } else if (const std::size_t length = c >= 0x80 ? Utf8CharLength(bytes, i) : 0; length > 0) {
            i += length;
        } else {
            break;
        }
    }
    return i;
}

namespace json_detail {

std::string_view Substitute(unsigned char c, char (&buffer)[6]) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\b': return "\\b";
        case '\f': return "\\f";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: break;
    }
    if (c >= 0x80) return "\xEF\xBF\xBD";  // U+FFFD
    buffer[0] = '\\';
    buffer[1] = 'u';
    buffer[2] = '0';
    buffer[3] = '0';
    buffer[4] = kHex[c >> 4];
    buffer[5] = kHex[c & 0xF];
    return {buffer, 6};
}

}  // namespace json_detail

std::string JsonString(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    AppendJsonString(out, bytes);
    return out;
}

}  // namespace tavolix::cli
