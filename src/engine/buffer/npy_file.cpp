// NumPy's .npy header (numpy/lib/format.py): "\x93NUMPY", the major and
// minor version, the header's length (2 bytes in 1.0, 4 in 2.0 and 3.0), and
// a Python dict literal {'descr': ..., 'fortran_order': ..., 'shape': ...}
// in Latin-1 (1.0, 2.0) or UTF-8 (3.0); the array's bytes follow. The dict is
// read by a parser of exactly the literals NumPy writes and reads back
// (strings, True/False, tuples of whole numbers), within NumPy's own cap on
// the header's length.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "buffer/tensor_file_parts.hpp"

namespace tavolix {
namespace {

// NumPy's _MAX_HEADER_SIZE: np.load refuses a longer header (in characters).
constexpr std::uint64_t kMaxHeaderChars = 10000;
// NumPy's NPY_MAXDIMS.
constexpr std::size_t kMaxDimensions = 64;
constexpr std::size_t kMagicBytes = 8;  // "\x93NUMPY", major, minor

// Each field stays unset until its key is parsed, so a missing key differs from a present but
// empty value such as the shape ().
struct NpyHeaderDict {
    std::optional<std::string> descr;
    std::optional<bool> fortran_order;
    std::optional<std::vector<std::uint64_t>> shape;
};

// A parser of the Python literals an .npy header holds.
class LiteralParser {
public:
    // Keeps only a view, so the text must outlive the parser. long_suffix allows the 'L' after a
    // dimension.
    LiteralParser(std::string_view text, bool long_suffix) : text_(text), long_suffix_(long_suffix) {}

    // Empty until something fails, then the reason for the first failure.
    std::string error;

    // Reads one dict from the start of the text to its end. It does not ask that all three keys be
    // present: {} parses, and ReadNpyFile refuses it afterwards.
    bool parse(NpyHeaderDict& dict) {
        blanks();
        if (!take('{')) return fail("the header is not a dict: it does not begin with '{'");
        for (;;) {
            blanks();
            // Reached at the start and after each comma, so this accepts both an empty dict and
            // the trailing comma of {'shape': (3,), }.
            if (take('}')) break;
            std::string key;
            if (!string_literal(key)) return fail("a key of the header dict is not a string");
            blanks();
            if (!take(':')) return fail("':' expected after the key " + QuotedName(key));
            blanks();
            // Python keeps the last of repeated keys, and so does NumPy.
            if (key == "descr") {
                // Tested ahead of string_literal so that a list gets its own message instead of
                // "descr is not a string".
                if (peek() == '[') return fail("structured dtypes (a list descr) are not listed");
                std::string descr;
                if (!string_literal(descr)) return fail("descr is not a string");
                dict.descr = descr;
            } else if (key == "fortran_order") {
                if (word("True")) {
                    dict.fortran_order = true;
                } else if (word("False")) {
                    dict.fortran_order = false;
                } else {
                    return fail("fortran_order is not True or False");
                }
            } else if (key == "shape") {
                // A fresh vector for each occurrence, so a repeated shape key replaces the earlier
                // dimensions instead of adding to them.
                std::vector<std::uint64_t> shape;
                // tuple has already recorded its own reason, so none is added here.
                if (!tuple(shape)) return false;
                dict.shape = std::move(shape);
            } else {
                return fail("the header has a key other than descr, fortran_order and shape");
            }
            blanks();
            if (take(',')) continue;
            blanks();
            if (take('}')) break;
            return fail("',' or '}' expected in the header dict");
        }
        // The spaces and newline that pad the header come after the closing brace and are skipped
        // before the end is checked.
        blanks();
        if (at_ != text_.size()) return fail("text after the header dict");
        return true;
    }

private:
    // Keeps the first reason. An unclosed key string is reported as such, even though parse then
    // calls fail again with the more general "not a string". It returns false so that callers can
    // return its result directly.
    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    // Gives '\0' at the end of the text, which matches none of the characters the parser asks for,
    // so callers need no bounds check of their own.
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    bool take(char c) {
        if (peek() != c) return false;
        ++at_;
        return true;
    }
    void blanks() {
        // Python's blanks between tokens; a line break inside braces is one.
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' ||
                                      text_[at_] == '\r' || text_[at_] == '\f' || text_[at_] == '\v'))
            ++at_;
    }
    // Matches a whole word only: "True" is taken from "True," but not from "Trues", and at_ does
    // not move on a mismatch.
    bool word(std::string_view w) {
        if (text_.substr(at_, w.size()) != w) return false;
        const std::size_t end = at_ + w.size();
        if (end < text_.size() && (IsNameChar(text_[end]))) return false;
        at_ = end;
        return true;
    }
    static bool IsNameChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }
    // Returns false without a reason when no quote stands here, leaving the caller to say what was
    // expected. Once the quote is consumed, failures set their own reason. The other kind of quote
    // may appear inside the string.
    bool string_literal(std::string& out) {
        const char quote = peek();
        if (quote != '\'' && quote != '"') return false;
        ++at_;
        for (;;) {
            if (at_ >= text_.size() || text_[at_] == '\n') return fail("a string in the header is not closed");
            const char c = text_[at_++];
            if (c == quote) return true;
            // NumPy writes no escapes in the strings of a plain dtype.
            if (c == '\\') return fail("an escape in a string of the header");
            out += c;
        }
    }
    // A Python int written as NumPy writes it: decimal digits, '_' between
    // them, and (in headers of Python 2, versions 1.0 and 2.0) an 'L'.
    bool whole_number(std::uint64_t& value) {
        if (peek() == '-') return fail("a dimension of the shape is negative");
        if (!(peek() >= '0' && peek() <= '9')) return fail("a dimension of the shape is not a whole number");
        const std::size_t start = at_;
        value = 0;
        // After an overflow the remaining digits are still consumed, so the checks on the number's
        // form below come before the report that it is too large.
        bool overflow = false;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c >= '0' && c <= '9') {
                const unsigned digit = static_cast<unsigned>(c - '0');
                // Tests value * 10 + digit without computing it. With value 1844674407370955161, a
                // digit 5 gives exactly UINT64_MAX and passes, while a 6 lowers the limit to
                // 1844674407370955160 and overflows.
                if (value > (UINT64_MAX - digit) / 10) overflow = true;
                if (!overflow) value = value * 10 + digit;
                ++at_;
            } else if (c == '_' && at_ + 1 < text_.size() && text_[at_ + 1] >= '0' && text_[at_ + 1] <= '9' &&
                       text_[at_ - 1] != '_') {
                // An underscore is passed over only between digits: 1_000 reads as 1000, while 1_
                // and 1__0 stop the loop at an underscore, which the IsNameChar test below
                // refuses. Reading at_ - 1 is in range because the first character was a digit.
                ++at_;
            } else {
                break;
            }
        }
        // A lone 0 is a valid dimension; 00 and 07 are refused. The length is measured before any
        // 'L' is consumed, so 0L passes where the suffix is allowed.
        if (text_[start] == '0' && at_ - start > 1) return fail("a dimension of the shape has a leading zero");
        if (long_suffix_ && (peek() == 'L' || peek() == 'l')) ++at_;
        // Whatever touches the number must be punctuation or a blank, so 3x is refused, as is 3L
        // in a version 3.0 header.
        if (IsNameChar(peek())) return fail("a dimension of the shape is not a whole number");
        if (overflow) return fail("a dimension of the shape does not fit in 64 bits");
        return true;
    }
    // Appends the dimensions to shape, which the caller passes empty. () leaves it empty and
    // succeeds, (3,) gives one dimension, and (2, 3) and (2, 3,) both give two.
    bool tuple(std::vector<std::uint64_t>& shape) {
        if (!take('(')) return fail("shape is not a tuple");
        blanks();
        if (take(')')) return true;
        for (;;) {
            blanks();
            std::uint64_t d = 0;
            if (!whole_number(d)) return false;
            // Checked before the push, so the 64th dimension is accepted and the 65th refused, and
            // the vector stays bounded whatever the header holds.
            if (shape.size() == kMaxDimensions) return fail("the shape has more than 64 dimensions (NumPy's most)");
            shape.push_back(d);
            blanks();
            // Remembered because a closing parenthesis may follow with or without a comma, and
            // with one dimension the comma decides whether this is a tuple.
            const bool comma = take(',');
            blanks();
            if (take(')')) {
                // (3) is a number, not a tuple.
                if (shape.size() == 1 && !comma) return fail("shape is not a tuple");
                return true;
            }
            if (!comma) return fail("',' or ')' expected in the shape");
        }
    }

    std::string_view text_;
    bool long_suffix_;
    std::size_t at_ = 0;
};

// What a descr says of one element. An empty format means the type has no format name here, though
// its size is known; bytes is the full width, with the characters of a 'U' string already
// multiplied by four.
struct NpyElement {
    std::string format;
    std::uint64_t bytes = 0;
    bool big_endian = false;
};

// The element of a descr: a byte order ('<', '>', '|', '=' for the
// writer's own, taken as little-endian), a kind letter and its size.
std::optional<NpyElement> ElementOf(std::string_view descr, std::string& error) {
    std::string_view d = descr;
    // A descr without an order character counts as having no byte order, so it is never
    // big-endian.
    char order = '|';
    if (!d.empty() && (d[0] == '<' || d[0] == '>' || d[0] == '|' || d[0] == '=')) {
        order = d[0];
        d.remove_prefix(1);
    }
    if (d.empty()) {
        error = "descr " + QuotedName(descr) + " names no type";
        return std::nullopt;
    }
    const char kind = d[0];
    d.remove_prefix(1);
    std::string_view unit;
    // The unit is cut off first, so that the digit loop sees only the size.
    if (const auto bracket = d.find('['); bracket != std::string_view::npos) {
        unit = d.substr(bracket);
        d = d.substr(0, bracket);
    }
    std::uint64_t size = 0;
    bool has_size = !d.empty();
    for (const char c : d) {
        // The bound leaves room for any next digit: a size of at most UINT64_MAX / 10 - 9 can be
        // multiplied by 10 and have 9 added without wrapping. A larger one is treated as no size
        // at all.
        if (c < '0' || c > '9' || size > UINT64_MAX / 10 - 9) {
            has_size = false;
            break;
        }
        size = size * 10 + static_cast<unsigned>(c - '0');
    }
    const auto refused = [&](const std::string& why) -> std::optional<NpyElement> {
        error = "descr " + QuotedName(descr) + ": " + why;
        return std::nullopt;
    };
    // Comes before the size check because an object descr such as "|O" has no digits and would
    // otherwise get the message about a missing size.
    if (kind == 'O') return refused("object arrays hold a pickle, not numbers");
    if (!has_size) return refused("a kind letter and a size are expected, as in '<f4'");
    if (!unit.empty() && kind != 'M' && kind != 'm') return refused("only datetimes have a unit");
    NpyElement e;
    e.bytes = size;
    switch (kind) {
        case 'f':
            // f1 is no NumPy type: ml_dtypes' float8_e5m2 alone leaves it.
            e.format = size == 1   ? "e5m2"
                       : size == 2 ? "binary16"
                       : size == 4 ? "binary32"
                       : size == 8 ? "binary64"
                                   : "";
            // f12 and f16 are the C long double of the writer's machine.
            if (size != 1 && size != 2 && size != 4 && size != 8 && size != 12 && size != 16)
                return refused("no float type has that size");
            break;
        case 'i':
        case 'u':
            if (size != 1 && size != 2 && size != 4 && size != 8) return refused("no integer type has that size");
            // NumPy counts bytes and the format name counts bits: i4 becomes int32 and u1 becomes
            // uint8.
            e.format = std::string(kind == 'i' ? "int" : "uint") + DecimalText(size * 8);
            break;
        case 'b':
            if (size != 1) return refused("booleans take one byte");
            e.format = "bool";
            break;
        case 'c':
            // The accepted sizes are two floats of 4, 8, 12 or 16 bytes. The format stays empty.
            if (size != 8 && size != 16 && size != 24 && size != 32) return refused("no complex type has that size");
            break;
        case 'V':
        case 'S':
        case 'a': break;
        case 'U': {
            // Four bytes a character (UCS-4).
            const auto b = CheckedProduct(size, 4);
            if (!b) return refused("the size overflows");
            e.bytes = *b;
            break;
        }
        case 'M':
        case 'm':
            if (size != 8) return refused("datetimes take 8 bytes");
            break;
        default: return refused("unknown kind '" + std::string(1, kind) + "'");
    }
    // The order of a single byte means nothing, so ">i1" is not big-endian. The test uses the
    // final width: ">U1" is 4 bytes and is big-endian.
    e.big_endian = order == '>' && e.bytes > 1;
    return e;
}

}  // namespace

// Reads the version, the header's length and its text in file order through one cursor, then
// checks that the array the dict describes lies within the file. The array's bytes are not read;
// the result records where they start and how many there are.
TensorFileReading ReadNpyFile(ByteFile& file) {
    FileCursor cursor(file);
    std::array<std::uint8_t, kMagicBytes> magic{};
    if (!cursor.read(magic)) return TensorFileError("npy: the file ends inside its 8-byte magic and version");
    const int major = magic[6];
    const int minor = magic[7];
    if (!((major == 1 || major == 2 || major == 3) && minor == 0))
        return TensorFileError("npy: version " + DecimalText(major) + "." + DecimalText(minor) +
                               " (1.0, 2.0 and 3.0 are read)");
    std::uint64_t length = 0;
    if (major == 1) {
        std::array<std::uint8_t, 2> b{};
        if (!cursor.read(b)) return TensorFileError("npy: the file ends inside the header's length");
        // The length is little-endian: bytes 0x76 0x00 give 118.
        length = static_cast<std::uint64_t>(b[0]) | static_cast<std::uint64_t>(b[1]) << 8;
    } else {
        const auto l = cursor.u32();
        if (!l) return TensorFileError("npy: the file ends inside the header's length");
        length = *l;
    }
    // Compared with what is left in the file before any text is read, so a false length cannot ask
    // for more than the file holds.
    if (length > cursor.remaining())
        return TensorFileError("npy: the header claims " + DecimalText(length) + " bytes; the file has " +
                               DecimalText(cursor.remaining()) + " after its length");
    // Latin-1 has a character a byte, UTF-8 (3.0) one a leading byte; so a
    // header of more bytes than the cap may still be within it in UTF-8.
    if (length > 4 * kMaxHeaderChars)
        return TensorFileError("npy: the header is longer than NumPy's cap of 10000 characters");
    const auto header = cursor.text(length);
    if (!header) return TensorFileError("npy: the header could not be read: " + cursor.read_error());
    std::uint64_t chars = header->size();
    if (major == 3) {
        if (!IsUtf8(*header)) return TensorFileError("npy: a version 3.0 header is not UTF-8");
        chars = 0;
        // Counts the bytes that are not continuation bytes (10xxxxxx). A two-byte character, 0xC3
        // 0xA9, adds one.
        for (const char c : *header) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    if (chars > kMaxHeaderChars)
        return TensorFileError("npy: the header is longer than NumPy's cap of 10000 characters");

    NpyHeaderDict dict;
    // The 'L' suffix is allowed for versions 1.0 and 2.0 only. The parser views header, which
    // lives until the function returns.
    LiteralParser parser(*header, major < 3);
    if (!parser.parse(dict)) return TensorFileError("npy: " + parser.error);
    if (!dict.descr || !dict.fortran_order || !dict.shape)
        return TensorFileError("npy: the header lacks one of descr, fortran_order and shape");
    std::string why;
    const auto element = ElementOf(*dict.descr, why);
    if (!element) return TensorFileError("npy: " + why);

    TensorInfo t;
    t.dtype = *dict.descr;
    t.format = element->format;
    t.shape = *dict.shape;
    t.fortran_order = *dict.fortran_order;
    t.big_endian = element->big_endian;
    const auto bits = CheckedProduct(element->bytes, 8);
    // element_bits is an int, so an element may take at most 268435455 bytes, which is 2147483640
    // bits.
    if (!bits || *bits > INT32_MAX) return TensorFileError("npy: descr " + QuotedName(t.dtype) + " is too wide");
    t.element_bits = static_cast<int>(*bits);
    const auto count = ElementCount(t.shape);
    if (!count) return TensorFileError("npy: the shape's element count overflows 64 bits");
    t.elements = *count;
    // Checked separately from the count, since a count that fits in 64 bits can still overflow
    // once multiplied by the element's width.
    const auto bytes = CheckedProduct(*count, element->bytes);
    if (!bytes) return TensorFileError("npy: the array's byte length overflows 64 bits");
    t.bytes = *bytes;
    // The cursor has just passed the header, so its position is the array's first byte.
    t.offset = cursor.position();
    if (!WithinFile(t.offset, t.bytes, file.size()))
        return TensorFileError("npy: the array takes " + DecimalText(t.bytes) + " bytes from offset " +
                               DecimalText(t.offset) + "; the file has " + DecimalText(file.size()));

    TensorFile result;
    result.kind = TensorFileKind::npy;
    result.version = major;
    // An .npy file holds one array, so the data start and the single tensor's offset are the same.
    result.data_start = t.offset;
    result.tensors.push_back(std::move(t));
    TensorFileReading reading;
    reading.file = std::move(result);
    return reading;
}

}  // namespace tavolix
