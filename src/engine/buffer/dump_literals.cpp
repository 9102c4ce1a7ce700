// The tokens of C arrays and Python literals.
#include "buffer/dump_literals.hpp"

#include <array>

#include "buffer/dump_scan.hpp"

namespace tavolix {
namespace {

// Only ASCII letters and '_' start a name, so a byte of 0x80 or more outside quotes reaches the
// end of next() and comes out as a one-byte punct token.
constexpr bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// The position is not moved on past the faulty literal, so a token read after a bad one may start
// in the middle of it.
Token Bad(std::string reason) {
    Token t;
    t.kind = TokenKind::bad;
    t.reason = std::move(reason);
    return t;
}

}  // namespace

// The smallest of 1, 2, 4 and 8 bytes that holds the value. For a negative one the sign bit halves
// each limit: -128 has reach 127, within 0xFF >> 1, and takes 1 byte, while -129 has reach 128 and
// takes 2. Without a sign, 255 still takes 1 byte and 256 takes 2.
unsigned WidthOfValue(std::uint64_t magnitude, bool negative) {
    // A negative value needs the width whose two's complement reaches it.
    const std::uint64_t reach = negative ? magnitude - 1 : magnitude;
    const unsigned shift = negative ? 1 : 0;
    if (reach <= (0xFFull >> shift)) return 1;
    if (reach <= (0xFFFFull >> shift)) return 2;
    if (reach <= (0xFFFFFFFFull >> shift)) return 4;
    return 8;
}

// Skips blanks and comments, then picks the reader by the first character. At the end of the line,
// or at a comment that runs to it, the token is the default one of kind end, and calling again
// gives end again. Names, numbers and punctuation keep views into the line, so its text must
// outlive the tokens.
Token LiteralLexer::next() {
    while (true) {
        // The flag belongs to the caller and outlives this lexer, so a comment opened on an
        // earlier line is finished here before anything else is read.
        if (in_comment_) {
            const std::size_t end = line_.find("*/", i_);
            if (end == std::string_view::npos) {
                i_ = line_.size();
                return {};
            }
            // The rest of the line after the close is read in the same pass; a second comment
            // right behind it sends the loop round again.
            in_comment_ = false;
            i_ = end + 2;
        }
        while (i_ < line_.size() && IsBlank(line_[i_])) ++i_;
        if (i_ == line_.size()) return {};
        const std::string_view rest = line_.substr(i_);
        // The position stays at the comment mark, so the next call stops here too.
        if (language_ == Language::c && rest.starts_with("//")) return {};
        if (language_ == Language::python && rest[0] == '#') return {};
        if (language_ == Language::c && rest.starts_with("/*")) {
            in_comment_ = true;
            i_ += 2;
            continue;
        }
        break;
    }
    const char c = line_[i_];
    // A sign is no part of the number: '-' comes out as punctuation before it.
    if (c >= '0' && c <= '9') return number();
    if (IsNameStart(c)) {
        std::size_t end = i_;
        while (end < line_.size() && IsNameChar(line_[end])) ++end;
        const std::string_view name = line_.substr(i_, end - i_);
        // Python's string prefixes: b, r and both in either order.
        if (language_ == Language::python && end < line_.size() && (line_[end] == '\'' || line_[end] == '"') &&
            name.size() <= 2) {
            bool bytes = false, raw = false, other = false;
            for (const char p : name) {
                if (p == 'b' || p == 'B')
                    bytes = true;
                else if (p == 'r' || p == 'R')
                    raw = true;
                else
                    other = true;
            }
            // A lone u is accepted as a prefix that changes nothing. With another letter, as in
            // f'...', the prefix comes out as a name and the string as the token after it.
            if (!other || (name.size() == 1 && (name[0] == 'u' || name[0] == 'U'))) {
                // quoted() expects the position on the opening quote, which is where the prefix
                // ends.
                i_ = end;
                return quoted(bytes, raw);
            }
        }
        i_ = end;
        Token t;
        t.kind = TokenKind::name;
        t.text = name;
        return t;
    }
    // Without a prefix, only C's single quotes hold a byte. A C string in double quotes is read to
    // its end as well, and quoted() then refuses it.
    if (c == '\'' || c == '"') return quoted(language_ == Language::c && c == '\'', false);
    // Anything else is one character a token, so an operator of two characters arrives as two
    // tokens.
    Token t;
    t.kind = TokenKind::punct;
    t.punct = c;
    t.text = line_.substr(i_, 1);
    ++i_;
    return t;
}

// Reads the prefix, the digits, then C's suffix letters, and checks what follows before making a
// token. No sign is seen here, so the value is a magnitude.
Token LiteralLexer::number() {
    const std::size_t start = i_;
    unsigned base = 10;
    if (line_[i_] == '0' && i_ + 1 < line_.size()) {
        const char p = line_[i_ + 1];
        if (p == 'x' || p == 'X')
            base = 16;
        else if (p == 'b' || p == 'B')
            base = 2;
        else if (p == 'o' || p == 'O')
            base = 8;
        // Base 10 here means that no prefix was found, and the position stays on the first digit.
        if (base != 10) i_ += 2;
    }
    // Digit separators: Python's _ and C++'s '.
    const char separator = language_ == Language::python ? '_' : '\'';
    std::uint64_t value = 0;
    std::size_t digits = 0;
    bool overflow = false;
    // In C a leading 0 without a letter means octal: 017 is 15. The 0 is read again as a digit, so
    // a plain 0 gives 0 with one digit. In 08 the 8 ends the digits and is then reported as a
    // character inside the number.
    bool c_octal = language_ == Language::c && base == 10 && line_[i_] == '0';
    if (c_octal) base = 8;
    for (; i_ < line_.size(); ++i_) {
        const char c = line_[i_];
        // Separators are not counted as digits, which matters for the width of hex literals below.
        // One before the first digit ends the number instead.
        if (c == separator && digits > 0) continue;
        const int d = HexDigitValue(c);
        if (d < 0 || static_cast<unsigned>(d) >= base) break;
        // Tested before multiplying, as the product itself would wrap unnoticed. The loop still
        // runs to the last digit, so that the message can quote the whole number.
        if (value > (UINT64_MAX - static_cast<unsigned>(d)) / base) overflow = true;
        value = value * base + static_cast<unsigned>(d);
        ++digits;
    }
    // Suffix letters are dropped without touching the width: 1ULL still has width 1, from its
    // value. They do stay in the token's text.
    if (language_ == Language::c)
        while (i_ < line_.size() && (line_[i_] == 'u' || line_[i_] == 'U' || line_[i_] == 'l' || line_[i_] == 'L'))
            ++i_;
    const std::string_view written = line_.substr(start, i_ - start);
    // Must come before the check for name characters, which 'e', 'f' and 'p' would also meet, with
    // a less helpful message. In a hex literal e and f were already taken as digits.
    if (i_ < line_.size() && (line_[i_] == '.' || line_[i_] == 'e' || line_[i_] == 'E' || line_[i_] == 'f' ||
                              line_[i_] == 'p' || line_[i_] == 'P'))
        return Bad(
            "a floating-point literal: the values of float arrays are numbers, not their bytes; "
            "read as integers");
    if (i_ < line_.size() && IsNameChar(line_[i_]))
        return Bad("'" + std::string(1, line_[i_]) + "' inside the number " + std::string(written));
    if (digits == 0 && !c_octal) return Bad("a number prefix without digits: " + std::string(written));
    if (overflow) return Bad("the number " + std::string(written) + " does not fit in 64 bits");
    // Zeros alone, such as 00, are valid Python, hence the test of the value.
    if (language_ == Language::python && base == 10 && digits > 1 && line_[start] == '0' && value != 0)
        return Bad("Python writes no leading zeros on decimal numbers: " + std::string(written));
    Token t;
    t.kind = TokenKind::number;
    t.text = written;
    t.value.bits = value;
    t.value.width = WidthOfValue(value, false);
    // 0x0001 has four digits and so width 2, though its value fits in 1. Five digits round up to 3
    // bytes and then to 4. Decimal, octal and binary literals keep the width of their value.
    if (base == 16) {
        // A hex literal is as wide as its digits, leading zeros counted.
        unsigned width = static_cast<unsigned>((digits + 1) / 2);
        width = width <= 1 ? 1 : width <= 2 ? 2 : width <= 4 ? 4 : 8;
        if (width > t.value.width) t.value.width = width;
    }
    return t;
}

// A quoted literal from its opening quote: C's character literal (bytes =
// true: its one byte), or a Python string, decoded.
Token LiteralLexer::quoted(bool bytes, bool raw) {
    const char quote = line_[i_];
    const bool c_char = language_ == Language::c && quote == '\'';
    ++i_;
    Token t;
    std::string out;
    while (true) {
        if (i_ >= line_.size()) return Bad("a string not closed on its line");
        // Unsigned, so that the test against 0x80 works where char is signed.
        const auto c = static_cast<unsigned char>(line_[i_]);
        if (c == static_cast<unsigned char>(quote)) {
            ++i_;
            break;
        }
        if (bytes && c >= 0x80) return Bad("a byte beyond ASCII inside a bytes literal");
        if (c != '\\' || raw) {
            out += static_cast<char>(c);
            // In a raw string a backslash still keeps a quote after it from closing the string,
            // and both characters stay: r'\'' holds a backslash and a quote.
            if (raw && c == '\\' && i_ + 1 < line_.size()) out += line_[++i_];
            ++i_;
            continue;
        }
        // A backslash as the last character does not continue the string on the next line;
        // literals end on the line they start on.
        if (++i_ >= line_.size()) return Bad("a string not closed on its line");
        const char e = line_[i_++];
        switch (e) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case '\\': out += '\\'; break;
            case '\'': out += '\''; break;
            case '"': out += '"'; break;
            case 'x': {
                // Exactly two digits are taken. In C, '\x123' therefore decodes to the byte 0x12
                // and a '3', and fails the one-byte check below.
                if (i_ + 2 > line_.size() || HexDigitValue(line_[i_]) < 0 || HexDigitValue(line_[i_ + 1]) < 0)
                    return Bad("\\x without two hex digits");
                out += static_cast<char>(HexDigitValue(line_[i_]) * 16 + HexDigitValue(line_[i_ + 1]));
                i_ += 2;
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    unsigned v = static_cast<unsigned>(e - '0');
                    // Up to two more digits, three in all: \101 is 65, and in \1012 the final 2 is
                    // a character of its own. Three digits can reach 511, hence the check after
                    // the loop.
                    for (int k = 0; k < 2 && i_ < line_.size() && line_[i_] >= '0' && line_[i_] <= '7'; ++k)
                        v = v * 8 + static_cast<unsigned>(line_[i_++] - '0');
                    if (v > 255) return Bad("an octal escape beyond 255");
                    out += static_cast<char>(v);
                } else {
                    // Python keeps an unknown escape as it is written.
                    out += '\\';
                    out += e;
                }
        }
    }
    if (c_char) {
        // Refuses '' and 'ab', and also an unknown escape, which was kept as two characters.
        if (out.size() != 1) return Bad("a character literal of other than one byte");
        // Given out as a number, so 'A' reads like 65 with width 1.
        t.kind = TokenKind::number;
        t.value.bits = static_cast<unsigned char>(out[0]);
        t.value.width = 1;
        return t;
    }
    if (language_ == Language::c) return Bad("a string among the values");
    t.kind = bytes ? TokenKind::bytes_string : TokenKind::text_string;
    t.bytes = std::move(out);
    return t;
}

// Called once for each word, with `type` and `sized` carried from one call to the next. "unsigned"
// sets width 4, a later "short" makes it 2, and a later "int" leaves that alone because `sized` is
// set. A word not known changes nothing.
bool AddCTypeWord(std::string_view word, ElementType& type, bool& sized) {
    struct Named {
        std::string_view name;
        unsigned width;
        bool is_signed;
        bool floating;
    };
    // The fixed-width names of <stdint.h> and of common code bases.
    static constexpr std::array<Named, 44> kNames{{
        {"uint8_t", 1, false, false},  {"int8_t", 1, true, false},    {"uint16_t", 2, false, false},
        {"int16_t", 2, true, false},   {"uint32_t", 4, false, false}, {"int32_t", 4, true, false},
        {"uint64_t", 8, false, false}, {"int64_t", 8, true, false},   {"u8", 1, false, false},
        {"s8", 1, true, false},        {"i8", 1, true, false},        {"u16", 2, false, false},
        {"s16", 2, true, false},       {"i16", 2, true, false},       {"u32", 4, false, false},
        {"s32", 4, true, false},       {"i32", 4, true, false},       {"u64", 8, false, false},
        {"s64", 8, true, false},       {"i64", 8, true, false},       {"BYTE", 1, false, false},
        {"WORD", 2, false, false},     {"DWORD", 4, false, false},    {"QWORD", 8, false, false},
        {"byte", 1, false, false},     {"bool", 1, false, false},     {"char8_t", 1, false, false},
        {"char16_t", 2, false, false}, {"char32_t", 4, false, false}, {"wchar_t", 4, true, false},
        {"size_t", 8, false, false},   {"ssize_t", 8, true, false},   {"uintptr_t", 8, false, false},
        {"intptr_t", 8, true, false},  {"ptrdiff_t", 8, true, false}, {"uint8", 1, false, false},
        {"uint16", 2, false, false},   {"float", 4, true, true},      {"double", 8, true, true},
        {"half", 2, true, true},       {"__fp16", 2, true, true},     {"_Float16", 2, true, true},
        {"__bf16", 2, true, true},     {"bfloat16", 2, true, true},
    }};
    // The keywords combine: "unsigned short int", "long long", "signed char".
    if (word == "unsigned" || word == "signed") {
        type.is_signed = word == "signed";
        // "unsigned" alone means unsigned int. `sized` stays false, as this width is only a
        // default.
        if (type.width == 0) type.width = 4;
        return true;
    }
    if (word == "char" || word == "short" || word == "long") {
        type.width = word == "char" ? 1 : word == "short" ? 2 : 8;  // long: 8 as on LP64
        sized = true;
        return true;
    }
    if (word == "int") {
        // `sized` is not set here either. A "long" or "short" after "int" replaces the width in
        // any case.
        if (!sized) type.width = 4;
        return true;
    }
    // These names fix width, sign and floating at once, overriding what earlier words set. The
    // match is exact and minds case.
    for (const Named& n : kNames) {
        if (n.name == word) {
            type.width = n.width;
            type.is_signed = n.is_signed;
            type.floating = n.floating;
            sized = true;
            return true;
        }
    }
    return false;
}

// Cuts off the byte order mark first, then looks up the rest: ">i4" gives big-endian, signed, 4
// bytes.
ElementType NumpyType(std::string_view name) {
    ElementType type;
    if (!name.empty() && (name[0] == '<' || name[0] == '>' || name[0] == '=' || name[0] == '|')) {
        // '=' and '|' name no order of their own, so order_given stays false for them and the
        // little set below is only a filler.
        type.order_given = name[0] == '<' || name[0] == '>';
        type.order = name[0] == '>' ? BufferByteOrder::big : BufferByteOrder::little;
        name.remove_prefix(1);
    }
    struct Named {
        std::string_view name;
        unsigned width;
        bool is_signed;
        bool floating;
    };
    // Not to be merged with the C table, as the same names differ: "u8" is 8 bytes here and 1 byte
    // there, and "byte" is signed here and unsigned there.
    static constexpr std::array<Named, 44> kNames{{
        {"uint8", 1, false, false},   {"int8", 1, true, false},    {"uint16", 2, false, false},
        {"int16", 2, true, false},    {"uint32", 4, false, false}, {"int32", 4, true, false},
        {"uint64", 8, false, false},  {"int64", 8, true, false},   {"ubyte", 1, false, false},
        {"byte", 1, true, false},     {"ushort", 2, false, false}, {"short", 2, true, false},
        {"uintc", 4, false, false},   {"intc", 4, true, false},    {"ulonglong", 8, false, false},
        {"longlong", 8, true, false}, {"uint", 8, false, false},   {"int_", 8, true, false},
        {"intp", 8, true, false},     {"uintp", 8, false, false},  {"bool_", 1, false, false},
        {"bool", 1, false, false},    {"u1", 1, false, false},     {"u2", 2, false, false},
        {"u4", 4, false, false},      {"u8", 8, false, false},     {"i1", 1, true, false},
        {"i2", 2, true, false},       {"i4", 4, true, false},      {"i8", 8, true, false},
        {"B", 1, false, false},       {"b", 1, true, false},       {"H", 2, false, false},
        {"h", 2, true, false},        {"I", 4, false, false},      {"i", 4, true, false},
        {"Q", 8, false, false},       {"q", 8, true, false},       {"float16", 2, true, true},
        {"float32", 4, true, true},   {"float64", 8, true, true},  {"half", 2, true, true},
        {"single", 4, true, true},    {"double", 8, true, true},
    }};
    for (const Named& n : kNames) {
        if (n.name == name) {
            type.width = n.width;
            type.is_signed = n.is_signed;
            type.floating = n.floating;
            return type;
        }
    }
    if (name == "float" || name == "float_" || name == "bfloat16" || name == "f2" || name == "f4" || name == "f8" ||
        name == "e" || name == "f" || name == "d" || name == "longdouble") {
        type.width = 8;
        type.floating = true;
    }
    // A name found nowhere comes back with the width, sign and floating that ElementType starts
    // with, and keeps the order from its mark.
    return type;
}

}  // namespace tavolix
