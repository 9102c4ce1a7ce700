// Why a typed text is no number of a format, said with where it goes wrong,
// in the words every face shows.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "support/decimal_digits.hpp"
#include "support/hex_digits.hpp"
#include "tavolix/format/float_pattern.hpp"
#include "tavolix/inspection/c_literals.hpp"
#include "tavolix/inspection/inspection.hpp"
#include "tavolix/inspection/inspection_view.hpp"
#include "tavolix/support/text.hpp"
#include "tavolix/support/utf8.hpp"

namespace tavolix {
namespace {

// Turns a text that could not be read as a number into one sentence on what is wrong with it.
// RefusalOf turns away a NUL or a line break, then answers a fixed reading itself; for a free one,
// reason_by_look judges from prefix and characters what was meant and hands over to
// pattern_reason, hex_float_reason or decimal_reason. These scan from the left and return the
// first fault, or "" for none, which RefusalOf replaces with a general sentence. They see only
// part of the text, so each adds that part's offset before asking Typed for a position.
bool is_hex_digit(char c) { return HexDigitValue(c) >= 0; }

// The text typed, for telling a character and where it stands: counted in
// characters (UTF-8 code points) from 1, as people count; a character shown
// whole, or a byte that begins none by its value.
class Typed {
public:
    // Keeps a view, not a copy: the text must outlive this object.
    explicit Typed(std::string_view text) : text_(text) {}

    // One more than the number of bytes before index that begin a character. In "é5x" the x is
    // byte 3, but the second byte of é adds nothing, so it is character 3.
    std::string at(std::size_t index) const {
        std::int64_t count = 1;
        for (std::size_t i = 0; i < index && i < text_.size(); ++i) count += is_continuation(text_[i]) ? 0 : 1;
        return "character " + DecimalText(count);
    }
    // The index must lie inside the text, as it is read unchecked. A tab inside a number comes out
    // as "the byte 0x09".
    std::string shown(std::size_t index) const {
        const auto lead = static_cast<unsigned char>(text_[index]);
        if (lead >= 0x20 && lead < 0x7F) return std::string("'") + text_[index] + "'";
        // A control character or a byte of no well-formed character shows as its byte.
        const std::size_t length = lead >= 0x80 ? Utf8CharLength(text_, index) : 0;
        if (length > 0) return "'" + std::string(text_.substr(index, length)) + "'";
        return "the byte 0x" + HexText(lead, 2);
    }

private:
    static bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
    std::string_view text_;
};

std::string digit_count(int n) { return DecimalText(n) + (n == 1 ? " hexadecimal digit" : " hexadecimal digits"); }

// Changes A to Z only, whatever the locale; bytes above 0x7F pass through as they are.
std::string lower_case(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

// The blank a text starts or ends with, by name.
std::optional<std::string> blank_name(char c) {
    switch (c) {
        case ' ': return "space";
        case '\t': return "tab";
        case '\n':
        case '\r': return "line break";
        default: return std::nullopt;
    }
}

// Hex digits of the format's width that hold no code: padding or bits above
// the width set.
std::optional<std::string> pattern_fault(const FloatFormat& format, std::string_view digits) {
    // HexDigitValue is negative for other characters, so callers check first that all digits are
    // hexadecimal and that their count is the format's.
    const auto bits = [&] {
        UInt128 v;
        for (const char c : digits) v = (v << 4) | UInt128{static_cast<std::uint64_t>(HexDigitValue(c))};
        return v;
    }();
    if (IsCodeOf(format, bits)) return std::nullopt;
    // Padding is tested first, so a pattern wrong in both ways is told of its padding.
    if (format.padding_bits > 0 && !bits.field(0, format.padding_bits).is_zero())
        return "the " + DecimalText(format.padding_bits) + " low bits of " + IndefiniteArticle(format.name) + " " +
               format.name + " pattern are padding and must be 0";
    // With a width of 6 bits and no padding, 0x3F is the highest value that fits and 0x40 already
    // sets a bit above it.
    return "the pattern has bits set above the " + DecimalText(format.width) + " bits of " + format.name;
}

// A pattern after "0x": its digits, their count and what the format takes.
std::string pattern_reason(const Typed& typed, const FloatFormat& format, std::string_view digits, std::size_t first) {
    // A wrong character is named before the count is looked at: it is the more precise reason, and
    // pattern_fault below relies on this check.
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (!is_hex_digit(digits[i]))
            return typed.shown(first + i) + " at " + typed.at(first + i) + " is no hexadecimal digit";
    }
    const int needed = format.hex_digits();
    if (static_cast<int>(digits.size()) != needed) {
        // The hint at hex-floats is for a text such as 0x1, which lands here because it has
        // neither mark.
        return IndefiniteArticle(format.name) + std::string(" ") + format.name + " pattern is " + digit_count(needed) +
               ", not " + DecimalText(static_cast<std::int64_t>(digits.size())) + " (a hex-float needs a '.' or a 'p')";
    }
    // An empty answer means that the digits do hold a code, so there is no fault to name here.
    return pattern_fault(format, digits).value_or("");
}

// The body starts after 0x, and first is its offset in the whole text. Without a 'p',
// find_first_of gives npos and the mantissa is the whole body.
std::string hex_float_reason(const Typed& typed, std::string_view body, std::size_t first) {
    const std::size_t p = body.find_first_of("pP");
    const std::string_view mantissa = body.substr(0, p);
    bool point = false, digit = false;
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        const char c = mantissa[i];
        if (c == '.') {
            if (point) return "a second '.' at " + typed.at(first + i);
            point = true;
        } else if (is_hex_digit(c)) {
            digit = true;
        } else {
            return typed.shown(first + i) + " at " + typed.at(first + i) + " is no hexadecimal digit";
        }
    }
    // A digit on either side of the point is enough: 0x.8p1 passes, 0x.p1 does not.
    if (!digit) return "a hex-float needs a hexadecimal digit after 0x";
    if (p == std::string_view::npos) return "";
    std::string_view exponent = body.substr(p + 1);
    // Keeps the offset in step with the shrinking view. In "-0x1.8p+z" first is 3 and p is 3, so
    // the exponent starts at 7, or 8 after its sign, and z is reported as character 9.
    std::size_t at_exponent = first + p + 1;
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
        exponent.remove_prefix(1);
        ++at_exponent;
    }
    if (exponent.empty()) return "the binary exponent after 'p' has no digits";
    for (std::size_t i = 0; i < exponent.size(); ++i) {
        // The exponent of a hex-float is written in decimal, so A to F are faults here, and so is
        // a second 'p'.
        if (!IsDigit(exponent[i]))
            return typed.shown(at_exponent + i) + " at " + typed.at(at_exponent + i) +
                   " is no decimal digit of the binary exponent";
    }
    return "";
}

std::string decimal_reason(const Typed& typed, std::string_view body, std::size_t first) {
    // The first 'e' ends the mantissa even in a word: of "hello" only the h is scanned, and it is
    // the character reported.
    const std::size_t e = body.find_first_of("eE");
    const std::string_view mantissa = body.substr(0, e);
    bool separator = false, digit = false;
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        const char c = mantissa[i];
        if (c == '.' || c == ',') {
            // Point and comma share one flag, so digit grouping is refused: in "1,234.5" the '.'
            // at character 6 counts as the second separator.
            if (separator) return "a second decimal separator " + typed.shown(first + i) + " at " + typed.at(first + i);
            separator = true;
        } else if (IsDigit(c)) {
            digit = true;
        } else if (c == '+' || c == '-') {
            // The caller has cut off a leading sign and the exponent's sign is handled below, so
            // any sign met here is misplaced, as in "--5" or "5-3".
            return "a sign " + typed.shown(first + i) + " at " + typed.at(first + i) +
                   ", where only the first character may be one";
        } else {
            return typed.shown(first + i) + " at " + typed.at(first + i) + " is not part of a number";
        }
    }
    // A lone sign leaves an empty body and ends here with "no digits"; "e5" has an exponent but
    // nothing before it.
    if (!digit) return e == std::string_view::npos ? "no digits" : "no digits before the exponent";
    if (e == std::string_view::npos) return "";
    std::string_view exponent = body.substr(e + 1);
    std::size_t at_exponent = first + e + 1;
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
        exponent.remove_prefix(1);
        ++at_exponent;
    }
    if (exponent.empty()) return "the exponent after " + typed.shown(first + e) + " has no digits";
    for (std::size_t i = 0; i < exponent.size(); ++i) {
        if (!IsDigit(exponent[i]))
            return typed.shown(at_exponent + i) + " at " + typed.at(at_exponent + i) + " is no digit of the exponent";
    }
    return "";
}

// Infinity and NaN typed as words: say how the format writes them, if at all.
std::optional<std::string> word_reason(const FloatFormat& format, std::string_view body) {
    // The comparison ignores case and needs the whole body, so "INF" matches and "info" does not.
    const std::string word = lower_case(body);
    const bool infinity = word == "inf" || word == "infinity";
    const bool nan = word == "nan" || word == "qnan" || word == "snan";
    if (!infinity && !nan) return std::nullopt;
    const std::string name = format.name;
    // Both tests come before the bits are built, so InfinityBits and DefaultNaNBits are asked only
    // of formats that have such a value.
    if (infinity && !format.has_infinity()) return name + " has no infinity";
    if (nan && !format.has_nan()) return name + " has no NaN";
    const UInt128 bits = infinity ? InfinityBits(format, false) : DefaultNaNBits(format);
    return std::string(infinity ? "an infinity" : "a NaN") + " is typed as its pattern, as " +
           PatternInputText(format, bits);
}

// The first thing wrong with a text read by its look, or "" when no single
// reason stands out.
std::string reason_by_look(const FloatFormat& format, std::string_view text) {
    // Also guards front() and back() below, which must not be called on an empty text.
    if (text.empty()) return "";
    const Typed typed(text);
    if (const auto blank = blank_name(text.front())) return "a leading " + *blank;
    if (const auto blank = blank_name(text.back())) return "a trailing " + *blank;
    std::size_t first = 0;
    if (text.front() == '+' || text.front() == '-') first = 1;
    std::string_view body = text.substr(first);
    // Words go before the decimal scan, which would only say that the 'i' of "inf" is not part of
    // a number.
    if (const auto word = word_reason(format, body)) return *word;
    if (body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        const std::string_view rest = body.substr(2);
        // Without a '.' or a 'p' the text counts as a pattern; an 'e' cannot decide, being a hex
        // digit itself. The offset grows by 2 for the 0x.
        if (rest.find_first_of(".pP") != std::string_view::npos) return hex_float_reason(typed, rest, first + 2);
        return pattern_reason(typed, format, rest, first + 2);
    }
    // Hex digits: of the format's width but no code (TF32's padding), or
    // without the 0x a narrow format's pattern takes, or of another count.
    if (std::all_of(text.begin(), text.end(), is_hex_digit)) {
        // A signed text never gets here, since a sign is no hex digit; so text and body are the
        // same, and offset 0 is right below.
        if (static_cast<int>(text.size()) == format.hex_digits()) {
            if (auto fault = pattern_fault(format, text)) return *fault;
            const std::string_view number = WithoutCLiteralSuffix(text);
            const FloatFormat* type = CTypeOfSuffix(text.substr(number.size()));
            if (PatternNeedsPrefix(format) && type != nullptr && number.size() < text.size()) {
                // The ".0" makes the literal unambiguous: if F is the suffix, 1F in a two-digit
                // format can be typed as 0x1F or as 1.0F, which is no longer all hex digits.
                const std::string literal = std::string(number) + ".0" + std::string(text.substr(number.size()));
                return std::string("both ") + IndefiniteArticle(format.name) + " " + format.name +
                       " pattern and a C literal of type " + CTypeName(*type) + ": type 0x" + std::string(text) +
                       " for the pattern, or " + literal + " for the literal";
            }
            if (PatternNeedsPrefix(format))
                return std::string("a pattern of ") + format.name + " is typed after 0x, as 0x" + std::string(text);
        } else if (std::any_of(text.begin(), text.end(), [](char c) { return !IsDigit(c) && c != 'e' && c != 'E'; }) &&
                   !PatternNeedsPrefix(format)) {
            // Hex letters other than an exponent's 'e': meant as a pattern.
            return pattern_reason(typed, format, text, 0);
        }
    }
    // Digits with at most an 'e' also end here, so "12e" is told that its exponent has no digits.
    // The suffix is cut from the end, which leaves positions unchanged.
    return decimal_reason(typed, WithoutCLiteralSuffix(body), first);
}

}  // namespace

// Gives a refusal for whatever it is handed and never reports a text as valid, so call it only
// once reading has failed.
Refusal RefusalOf(const FloatFormat& format, std::string_view text, InputReading reading) {
    const std::string digits = digit_count(format.hex_digits());
    if (text.find('\0') != std::string_view::npos) return {"not_a_number", "not a number: it holds a NUL character"};
    // A field of one line cannot hold one: a text from elsewhere (a link) that does is refused as it is.
    if (text.find_first_of("\r\n") != std::string_view::npos)
        return {"not_a_number", "not a number: it holds a line break"};
    switch (reading) {
        case InputReading::pattern: {
            std::string_view bare = text;
            if (bare.size() >= 2 && bare[0] == '0' && (bare[1] == 'x' || bare[1] == 'X')) bare.remove_prefix(2);
            if (static_cast<int>(bare.size()) == format.hex_digits() &&
                std::all_of(bare.begin(), bare.end(), is_hex_digit)) {
                // Right in count and characters, the digits can still hold no code, and then the
                // general sentence about digits would mislead.
                if (auto fault = pattern_fault(format, bare)) return {"not_hex_digits", *fault};
            }
            return {"not_hex_digits", "not " + digits + " (read as hex digits only)"};
        }
        case InputReading::decimal: return {"not_decimal", "not a decimal number (read as a decimal only)"};
        case InputReading::any: break;
    }
    // An empty reason means that no single fault was found; the sentence below then lists what the
    // format takes.
    if (std::string reason = reason_by_look(format, text); !reason.empty()) return {"not_a_number", std::move(reason)};
    const std::string pattern = PatternNeedsPrefix(format) ? "0x and " + digits : digits;
    return {"not_a_number", "neither " + pattern + ", a hex-float, a decimal number nor a C literal"};
}

}  // namespace tavolix
