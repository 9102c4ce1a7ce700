// JSON string literals from arbitrary bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavolix::cli {

// A quoted JSON string. Valid UTF-8 passes through; control characters are
// escaped; every byte that does not belong to a valid UTF-8 sequence becomes
// U+FFFD, so the output is valid JSON and valid UTF-8 for any input.
std::string JsonString(std::string_view bytes);

namespace json_detail {

// What stands for a byte that cannot pass as it is: an escape for '"', '\\'
// and the control characters, U+FFFD for a byte of no valid sequence.
std::string_view Substitute(unsigned char c, char (&buffer)[6]);

}  // namespace json_detail

// How many bytes at the front of `bytes` pass into a JSON string unchanged:
// printable ASCII but '"' and '\\', and valid UTF-8 sequences.
std::size_t PassingPrefix(std::string_view bytes);

// The same literal handed to `emit` in pieces (runs of bytes that pass as
// they are, and substitutes), so that it can be written where it goes
// without a string in between.
template <class Emit>
void EmitJsonString(std::string_view bytes, Emit&& emit) {
    emit(std::string_view("\""));
    for (;;) {
        const std::size_t run = PassingPrefix(bytes);
        emit(bytes.substr(0, run));
        if (run == bytes.size()) break;
        char buffer[6];
        emit(json_detail::Substitute(static_cast<unsigned char>(bytes[run]), buffer));
        bytes.remove_prefix(run + 1);
    }
    emit(std::string_view("\""));
}

// The literal appended to `out`: in one piece where the text needs no
// escape, as the keys and most values do.
inline void AppendJsonString(std::string& out, std::string_view bytes) {
    if (PassingPrefix(bytes) == bytes.size()) {
        // Quotes around the text, laid down with it and the text copied in.
        const std::size_t at = out.size();
        out.append(bytes.size() + 2, '"');
        bytes.copy(out.data() + at + 1, bytes.size());
        return;
    }
    EmitJsonString(bytes, [&out](std::string_view piece) { out += piece; });
}

}  // namespace tavolix::cli
