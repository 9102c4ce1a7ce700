#include "echo.hpp"

#include <charconv>

namespace tavolix::cli {
namespace {

bool continues_a_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The first kEchoEndBytes bytes, less a character they would cut; in text
// that is no UTF-8, up to three bytes less.
std::string_view front_of(std::string_view head) {
    if (head.size() <= kEchoEndBytes) return head;
    std::size_t end = kEchoEndBytes;
    for (int k = 0; k < 3 && continues_a_character(head[end]); ++k) --end;
    return head.substr(0, end);
}

std::string_view back_of(std::string_view tail) {
    if (tail.size() <= kEchoEndBytes) return tail;
    std::size_t start = tail.size() - kEchoEndBytes;
    for (int k = 0; k < 3 && continues_a_character(tail[start]); ++k) ++start;
    return tail.substr(start);
}

}  // namespace

std::string ShortenedEcho(std::string_view head, std::string_view tail, std::uint64_t length) {
    char digits[24];
    char* const end = std::to_chars(digits, digits + sizeof digits, length).ptr;
    std::string echo(front_of(head));
    echo.append("\u2026")
        .append(back_of(tail))
        .append(" (")
        .append(digits, static_cast<std::size_t>(end - digits))
        .append(" bytes)");
    return echo;
}

std::string_view EchoOf(std::string_view text, std::string& room) {
    if (text.size() <= kWholeEchoBytes) return text;
    room = ShortenedEcho(text, text, text.size());
    return room;
}

}  // namespace tavolix::cli
