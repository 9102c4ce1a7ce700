// How an input is named back -- the "Input:" line and the "input" key of
// inspect, the "input" key of hex and dec, the refusals on standard error --
// in bounded room whatever its length: a line of 100 MB is not written back
// whole, nor escaped into a JSON string six times its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavolix::cli {

// Texts up to this many bytes are named whole; the longest number worth
// typing (the exact value of binary128's smallest subnormal, some 16,500
// characters) is named by its ends too.
inline constexpr std::size_t kWholeEchoBytes = 1024;
// Of a longer text, about this many bytes at either end are named: fewer
// where a UTF-8 character would be cut.
inline constexpr std::size_t kEchoEndBytes = 20;

// A text of `length` bytes that begins with `head` and ends with `tail`
// (each at least kEchoEndBytes long, or the whole text) shortened to its
// ends: "1.2345678901234567890…1234567890123456789e5 (100000000 bytes)".
std::string ShortenedEcho(std::string_view head, std::string_view tail, std::uint64_t length);

// `text` itself when it is at most kWholeEchoBytes long; else its
// shortening, kept in `room` until the next call with it.
std::string_view EchoOf(std::string_view text, std::string& room);

}  // namespace tavolix::cli
