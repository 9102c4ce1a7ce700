// The tokens of C arrays and Python literals, a line at a time: names,
// integer literals with their width, punctuation, strings and bytes literals
// (escapes decoded), comments skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "buffer/dump_state.hpp"

namespace tavolix {

enum class Language { c, python };

enum class TokenKind { end, name, number, punct, text_string, bytes_string, bad };

struct Token {
    TokenKind kind = TokenKind::end;
    std::string_view text;  // the name, or the token as written
    char punct = 0;
    LiteralValue value;  // number (its magnitude; the sign is the parser's) and C character literals
    std::string bytes;   // the decoded string
    std::string reason;  // why a token is bad
};

class LiteralLexer {
public:
    // `in_comment`: C's /* */ open across lines, kept by the caller.
    LiteralLexer(std::string_view line, Language language, bool& in_comment)
        : line_(line), language_(language), in_comment_(in_comment) {}
    Token next();

private:
    Token number();
    Token quoted(bool bytes, bool raw);
    std::string_view line_;
    std::size_t i_ = 0;
    Language language_;
    bool& in_comment_;
};

// A literal's width as the header says: 1, 2, 4 or 8 bytes.
unsigned WidthOfValue(std::uint64_t magnitude, bool negative);

// A word of a C type ("unsigned", "uint16_t", "long", ...) added to what the
// words before it said (`type` starts signed, as C's types do; `sized` once a
// word gave the width); false when it is no type word.
bool AddCTypeWord(std::string_view word, ElementType& type, bool& sized);
// numpy's dtype by name (np.uint16's "uint16") or string ("<u2", "H").
ElementType NumpyType(std::string_view name);

}  // namespace tavolix
