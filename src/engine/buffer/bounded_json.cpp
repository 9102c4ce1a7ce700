/*
 * Reads a header's JSON piece by piece from a single cursor, without building a tree. A caller
 * looks at the kind of the next value, then reads it with the matching method or steps over it
 * with skip_value. Failures return false and the first one's message is kept, so a caller can stop
 * at once and report it later. Nesting is bounded both for containers the caller opens and for
 * those that are skipped.
 */
#include "buffer/bounded_json.hpp"

#include <vector>

#include "buffer/tensor_file_parts.hpp"

namespace tavolix {

// Returns false so that callers can write return fail(...). Later failures do not replace the
// first message. The byte given is where the cursor stands, which may be just past the offending
// character.
bool JsonReader::fail(const std::string& why) {
    if (error_.empty()) error_ = why + " (at byte " + DecimalText(at_) + " of the header)";
    return false;
}

void JsonReader::blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
        ++at_;
}

bool JsonReader::take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
        ++at_;
        return true;
    }
    return false;
}

// Does not skip blanks; callers do so first where JSON allows them.
bool JsonReader::expect(char c) {
    if (take(c)) return true;
    return fail(at_ < text_.size() ? std::string("'") + c + "' expected" : "the header ends inside its JSON");
}

// Each opened container adds to depth_, which skip_value also counts, so both share one limit.
// Exactly kMaxDepth levels still pass.
bool JsonReader::open(char c) {
    blanks();
    if (!expect(c)) return false;
    if (++depth_ > kMaxDepth) return fail("the JSON nests deeper than 128 levels");
    return true;
}

// Consumes blanks but not the value. '0' stands for any number, including a negative one. '\0'
// means the end, an unknown character or an earlier error, so a loop driven by the kind stops
// after a failure.
char JsonReader::peek_kind() {
    blanks();
    if (!error_.empty() || at_ >= text_.size()) return '\0';
    const char c = text_[at_];
    if (c == '{' || c == '[' || c == '"' || c == 'n' || c == 't' || c == 'f') return c;
    if (c == '-' || (c >= '0' && c <= '9')) return '0';
    return '\0';
}

bool JsonReader::hex4(unsigned& value) {
    value = 0;
    for (int k = 0; k < 4; ++k) {
        if (at_ >= text_.size()) return fail("the header ends inside a \\u escape");
        const char c = text_[at_++];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return fail("a \\u escape needs four hex digits");
        }
        value = value * 16 + digit;
    }
    return true;
}

namespace {

// Writes one to four bytes by the size of the code: 0xE9 becomes 0xC3 0xA9. The caller has refused
// lone surrogates, and a joined pair reaches 0x10FFFF at most, so four bytes suffice.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

// On failure out may hold the part of the string read so far.
bool JsonReader::read_string(std::string& out) {
    blanks();
    if (!expect('"')) return false;
    out.clear();
    for (;;) {
        if (at_ >= text_.size()) return fail("the header ends inside a string");
        const char c = text_[at_++];
        if (c == '"') return true;
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20) return fail("a control character inside a string");
        if (c != '\\') {
            out += c;
            continue;
        }
        if (at_ >= text_.size()) return fail("the header ends inside an escape");
        const char e = text_[at_++];
        switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned code = 0;
                if (!hex4(code)) return false;
                if (code >= 0xDC00 && code <= 0xDFFF) return fail("a lone trailing surrogate in a \\u escape");
                if (code >= 0xD800 && code <= 0xDBFF) {
                    // A leading surrogate needs its trailing one, as serde_json asks.
                    unsigned low = 0;
                    if (!(take('\\') && take('u'))) return fail("a lone leading surrogate in a \\u escape");
                    if (!hex4(low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF) return fail("a lone leading surrogate in a \\u escape");
                    // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, code);
                break;
            }
            default: return fail("an unknown escape in a string");
        }
    }
}

// Accepts plain digits only. Signs, fractions and exponents are refused even where the value would
// be whole, as in 1.0 or 1e3.
bool JsonReader::read_whole_number(std::uint64_t& out) {
    blanks();
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') return fail("a negative number where a size is expected");
    if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9') return fail("a whole number expected");
    out = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
        const unsigned digit = static_cast<unsigned>(text_[at_] - '0');
        // Tests before multiplying, so out never wraps. With out at 1844674407370955161 a next
        // digit of 5 gives UINT64_MAX and passes, while 6 fails.
        if (out > (UINT64_MAX - digit) / 10) return fail("a number beyond 64 bits");
        out = out * 10 + digit;
        ++at_;
    }
    if (text_[start] == '0' && at_ - start > 1) return fail("a number with a leading zero");
    if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E'))
        return fail("a fraction or exponent where a whole number is expected");
    return true;
}

// At the end of the text substr gives an empty view, so a cut-off word fails normally. What
// follows the word is left to the next read.
bool JsonReader::skip_word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return fail("an unknown word in the JSON");
    at_ += word.size();
    return true;
}

bool JsonReader::read_null() {
    blanks();
    return skip_word("null");
}

// Checks the form only. The value is never computed, so 1e999 passes.
bool JsonReader::skip_number() {
    const auto digits = [&] {
        const std::size_t from = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        return at_ - from;
    };
    take('-');
    // Taken after the minus sign, so that -01 is caught as a leading zero too.
    const std::size_t start = at_;
    const std::size_t whole = digits();
    if (whole == 0) return fail("a number expected");
    if (text_[start] == '0' && whole > 1) return fail("a number with a leading zero");
    if (take('.') && digits() == 0) return fail("digits expected after a decimal point");
    if (take('e') || take('E')) {
        if (!take('+')) take('-');
        if (digits() == 0) return fail("digits expected in an exponent");
    }
    return true;
}

// Steps over one value of any kind and leaves the cursor right behind it. Skipped strings, keys
// and numbers are still checked for form, and depth_ is left as it was.
bool JsonReader::skip_value() {
    // Iterative, so that the depth is the only bound on nesting; the stack
    // holds a container's closing bracket and whether a member came yet.
    std::vector<char> open_containers;
    std::string ignored;
    for (;;) {
        const char kind = peek_kind();
        switch (kind) {
            case '{':
            case '[':
                ++at_;
                // Tested before the push, so the new container is counted: with depth_ at 2, the
                // 126th skipped level is the last allowed if kMaxDepth is 128.
                if (static_cast<int>(open_containers.size()) + depth_ >= kMaxDepth)
                    return fail("the JSON nests deeper than 128 levels");
                open_containers.push_back(kind == '{' ? '}' : ']');
                blanks();
                // An empty container is a finished value, so this goes straight to the closing
                // loop below.
                if (take(open_containers.back())) {
                    open_containers.pop_back();
                    break;
                }
                // An object's first key is read here, later ones after their comma; either way the
                // outer loop finds the cursor at a value.
                if (kind == '{') {
                    if (!read_string(ignored)) return false;
                    blanks();
                    if (!expect(':')) return false;
                }
                continue;
            case '"':
                if (!read_string(ignored)) return false;
                break;
            case 'n':
                if (!skip_word("null")) return false;
                break;
            case 't':
                if (!skip_word("true")) return false;
                break;
            case 'f':
                if (!skip_word("false")) return false;
                break;
            case '0':
                if (!skip_number()) return false;
                break;
            default:
                return fail(at_ >= text_.size() ? "the header ends where a value is expected" : "a value expected");
        }
        // After a value: close containers or go on to the next member.
        for (;;) {
            // The outermost value is complete; a comma or bracket after it belongs to the caller.
            if (open_containers.empty()) return true;
            blanks();
            if (take(open_containers.back())) {
                open_containers.pop_back();
                continue;
            }
            // A comma must be followed by a member: [1,] fails at the next peek_kind, and {"a":1,}
            // fails in read_string.
            if (!expect(',')) return false;
            if (open_containers.back() == '}') {
                if (!read_string(ignored)) return false;
                blanks();
                if (!expect(':')) return false;
            }
            break;
        }
    }
}

// Lets the caller refuse text after the last value; trailing blanks are allowed and consumed.
bool JsonReader::at_end() {
    blanks();
    return at_ == text_.size();
}

}  // namespace tavolix
