// C arrays and Python literals: integer elements in brackets (their width
// from the type, a dtype, or the widest literal), Python's bytes literals,
// bytes.fromhex, and the `name_len = N;` line of xxd -i checked.
#include "buffer/dump_literals.hpp"
#include "buffer/dump_scan.hpp"
#include "buffer/dump_state.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {
namespace {

using Fault = std::string;

std::string ElementsSaid(unsigned width) { return DecimalText(width) + "-byte elements"; }

// Whether a value fits an element of `width` bytes: an unsigned type takes
// 0 .. 2^n - 1, a signed one -2^(n-1) .. 2^n - 1.
bool Fits(const LiteralValue& v, unsigned width, bool is_signed) {
    if (width == 0 || width > 8) return false;
    if (v.negative) {
        if (!is_signed) return false;
        // A negative value's bits are its 64-bit two's complement: at width 1 the limit is -(1 <<
        // 7), so -128 fits and -129 does not. Width 8 is answered first, because the shift and
        // negation would overflow there.
        return width == 8 || static_cast<std::int64_t>(v.bits) >= -(std::int64_t{1} << (8 * width - 1));
    }
    return width == 8 || v.bits <= (std::uint64_t{1} << (8 * width)) - 1;
}

// Sets the bits above the width for a negative value: 0x80 at width 1 becomes 0xFFFFFFFFFFFFFF80,
// which is -128. Width 8 has no bits above it, and shifting by 64 would be undefined.
std::uint64_t SignExtended(std::uint64_t bits, unsigned width, bool negative) {
    if (!negative || width == 8) return bits;
    return bits | ~((std::uint64_t{1} << (8 * width)) - 1);
}

// Rebuilds the k-th kept value from its little-endian bytes. The separate negative flag is what
// tells a stored FF meaning 255 from one meaning -1.
std::uint64_t PendingValue(const PendingValues& p, std::size_t k) {
    std::uint64_t v = 0;
    for (unsigned b = 0; b < p.width; ++b) v |= std::uint64_t{p.bytes[k * p.width + b]} << (8 * b);
    return SignExtended(v, p.width, p.negative[k]);
}

// Keeps all values at one common width, which can grow but not shrink. With 1 and -1 kept as 01
// and FF, a value of width 2 first turns them into 01 00 and FF FF; a narrower value is simply
// written at the width already reached.
void AddPending(PendingValues& p, const LiteralValue& v) {
    if (v.width > p.width) {
        // Every value kept so far takes the new width.
        PendingValues wider;
        wider.width = v.width;
        wider.negative = p.negative;
        wider.bytes.reserve(p.negative.size() * v.width);
        for (std::size_t k = 0; k < p.negative.size(); ++k)
            AppendWord(wider.bytes, PendingValue(p, k), v.width, BufferByteOrder::little);
        p = std::move(wider);
    }
    AppendWord(p.bytes, v.bits, p.width, BufferByteOrder::little);
    p.negative.push_back(v.negative);
}

// An order named by the array's type wins over the one from the options.
BufferByteOrder OrderOf(const DumpReadState& s) {
    return s.array.type.order_given ? s.array.type.order : s.options.word_order;
}

// Notes the width the reading reports: the first array's.
void NoteWidth(DumpReadState& s, unsigned width) {
    // array_seen outlasts StartStatement, so later arrays leave the reported width and order
    // alone. The check of a length line reads it too.
    if (s.array.array_seen) return;
    s.array.array_seen = true;
    s.word_bytes = width;
    s.word_order = OrderOf(s);
}

// The values have ended: the pending ones given in their final width.
Fault GivePending(DumpReadState& s) {
    ArrayState& a = s.array;
    PendingValues p = std::move(a.pending);
    // Emptied before the first return, so that a refused array leaves nothing behind for the next
    // one.
    a.pending = {};
    if (a.refused) return "";
    // A Python dtype can follow its list, so a floating one may come to light only here;
    // StartValues has already refused the C ones.
    if (a.type.floating)
        return "a floating-point dtype: the values are numbers, not their bytes, and are not read; read them as "
               "integers";
    // Without a type the widest literal sets the width, and negative values are allowed.
    const unsigned width = a.type.width != 0 ? a.type.width : p.width;
    const bool is_signed = a.type.width != 0 ? a.type.is_signed : true;
    // The whole array is checked before its first byte is written, so one value that does not fit
    // leaves nothing of it in the output.
    for (std::size_t k = 0; k < p.negative.size(); ++k) {
        const LiteralValue v{PendingValue(p, k), p.negative[k], p.width};
        if (!Fits(v, width, is_signed))
            return "the value " + std::string(v.negative ? "-0x" : "0x") +
                   HexText(UInt128(v.negative ? 0 - v.bits : v.bits), 1) + " does not fit the array's " +
                   ElementsSaid(width) + "; the array is not read";
    }
    const BufferByteOrder order = OrderOf(s);
    // These bytes go straight to out, so made is raised by hand. array_bytes keeps the same count
    // for a length line to be compared with.
    const std::size_t before = s.out.size();
    for (std::size_t k = 0; k < p.negative.size(); ++k) AppendWord(s.out, PendingValue(p, k), width, order);
    s.made += s.out.size() - before;
    a.array_bytes = s.out.size() - before;
    NoteWidth(s, width);
    return "";
}

// A new statement: the type and the flags of the last one forgotten.
void StartStatement(ArrayState& a) {
    // array_bytes and array_seen are left as they are, because a `name_len = N;` that follows is a
    // statement of its own and is checked against them.
    a.phase = ArrayPhase::declaration;
    a.depth = a.parens = a.dimensions = 0;
    a.after_equals = a.list_seen = a.after_dtype = a.dtype_read = a.fromhex = a.negative_next = false;
    a.refused = a.direct = a.type_sized = a.has_claim = false;
    a.type = {};
    a.last_name.clear();
    a.last_ident.clear();
}

// Starts the values: with a known integer type they are given line by line.
void StartValues(DumpReadState& s, Fault& fault) {
    ArrayState& a = s.array;
    a.phase = ArrayPhase::values;
    // The opening brace has been taken already, so the matching one brings the depth back to 0.
    a.depth = 1;
    a.array_bytes = 0;
    a.pending = {};
    if (a.type.floating) {
        // The array is still read to its end, to find the closing brace; refused keeps its values
        // out and quiets later faults about them.
        a.refused = true;
        fault = "an array of floating-point elements: its values are numbers, not their bytes, and are not read";
    }
    // With no known width the values wait in pending, since a wider literal further on would
    // change the size of those before it.
    a.direct = a.type.width != 0 && !a.refused;
}

// Applies a waiting minus sign, checks the value against a known type and puts it in line_values,
// not in the output, so that a fault later in the line can still drop it.
void TakeValue(DumpReadState& s, const Token& t, Fault& fault) {
    ArrayState& a = s.array;
    LiteralValue v = t.value;
    if (a.negative_next) {
        a.negative_next = false;
        // The largest magnitude a negative 64-bit value can have is 2^63, so that one passes.
        if (v.bits > (std::uint64_t{1} << 63)) {
            fault = "the value -" + std::string(t.text) + " is beyond 64 bits";
            return;
        }
        // -0 stays a plain zero and so fits unsigned elements too.
        if (v.bits != 0) {
            v.negative = true;
            // The width is taken from the magnitude, so this comes before the bits are negated:
            // for -1 they turn from 1 into 0xFFFFFFFFFFFFFFFF.
            v.width = WidthOfValue(v.bits, true);
            v.bits = 0 - v.bits;
        }
    }
    if (a.refused) return;
    if (a.type.width != 0 && !Fits(v, a.type.width, a.type.is_signed)) {
        fault = "the value " + std::string(v.negative ? "-" : "") + std::string(t.text) + " does not fit the " +
                ElementsSaid(a.type.width) + (a.type.is_signed ? "" : " (unsigned)");
        return;
    }
    a.line_values.push_back(v);
}

// Tokens among the values, the same in both languages.
void ValueToken(DumpReadState& s, const Token& t, char open, char close, Fault& fault) {
    ArrayState& a = s.array;
    if (t.kind == TokenKind::number) {
        TakeValue(s, t, fault);
        return;
    }
    if (a.negative_next) {
        a.negative_next = false;
        fault = "a '-' not before a number";
    }
    if (t.kind != TokenKind::punct) {
        if (!a.refused) fault = "\"" + std::string(t.text) + "\" among the values, which are read only as integers";
        return;
    }
    if (t.punct == ',') return;
    if (t.punct == '-' || t.punct == '+') {
        // The sign is only noted here and TakeValue applies it. The note is kept from line to
        // line, so the number may stand on the next one.
        a.negative_next = t.punct == '-';
        return;
    }
    if (t.punct == open) {
        // Nested lists are flattened: {{1, 2}, {3, 4}} gives 1, 2, 3, 4, and the values end when
        // the outermost bracket closes.
        ++a.depth;
        return;
    }
    if (t.punct == close) {
        if (--a.depth == 0) a.phase = ArrayPhase::after;
        return;
    }
    if (!a.refused) fault = "'" + std::string(1, t.punct) + "' among the values (an expression or a cast is not read)";
}

// The values have ended: the line's values so far kept (unless the line is
// at fault already) and the array given.
void CloseValues(DumpReadState& s) {
    ArrayState& a = s.array;
    if (!a.line_faulted) {
        if (a.direct) {
            for (const LiteralValue& v : a.line_values) AppendWord(s.line_bytes, v.bits, a.type.width, OrderOf(s));
            a.array_bytes += a.line_values.size() * a.type.width;
            if (!a.line_values.empty()) NoteWidth(s, a.type.width);
        } else {
            for (const LiteralValue& v : a.line_values) AddPending(a.pending, v);
        }
        // Bytes read earlier in the line go out before GivePending adds the array to the output,
        // which keeps the order of the text.
        GiveBytes(s, s.line_bytes);
        // Cleared because ReadArrayLine gives line_bytes again at the end of the line, and these
        // would be repeated.
        s.line_bytes.clear();
    }
    a.line_values.clear();
    if (!a.direct) {
        Fault given = GivePending(s);
        // Kept apart from the fault of the token at hand; ReadArrayLine returns it when the line
        // has no other.
        if (a.close_fault.empty()) a.close_fault = std::move(given);
    }
}

// Takes a C statement through its phases: declaration up to the {, values up to the matching },
// then the ; that starts over. The phase lives in s.array, so a statement may run over many lines.
void CToken(DumpReadState& s, const Token& t, Fault& fault) {
    ArrayState& a = s.array;
    switch (a.phase) {
        case ArrayPhase::values:
            ValueToken(s, t, '{', '}', fault);
            if (a.phase == ArrayPhase::after) CloseValues(s);
            return;
        case ArrayPhase::after:
            if (t.kind == TokenKind::punct && t.punct == ';') {
                StartStatement(a);
                return;
            }
            fault = "\"" + std::string(t.text) + "\" after the array's closing }";
            return;
        case ArrayPhase::declaration: break;
    }
    if (t.kind == TokenKind::name) {
        if (a.after_equals) {
            fault = "a name after =, where an array's { should be";
        } else if (!AddCTypeWord(t.text, a.type, a.type_sized)) {
            // A later word replaces an earlier one, so the last before the = stands: the name that
            // the length check looks at.
            a.last_name = std::string(t.text);
        }
        return;
    }
    if (t.kind == TokenKind::number) {
        if (a.dimensions > 0 || a.parens > 0 || !a.after_equals) return;  // sizes, alignments, template arguments
        if (a.has_claim) fault = "a second number after =";
        a.has_claim = true;
        // Held until the ;, where it is compared with the size of the array before it.
        a.claim = t.value.bits;
        return;
    }
    if (t.kind != TokenKind::punct) {
        fault = "a string where an array's declaration should be";
        return;
    }
    switch (t.punct) {
        case '[': ++a.dimensions; return;
        case ']': --a.dimensions; return;
        case '(': ++a.parens; return;
        case ')': --a.parens; return;
        case '=': a.after_equals = true; return;
        case '{': StartValues(s, fault); return;
        case ';': {
            if (a.has_claim) {
                // A lone number is accepted as a length if its name ends in "len" and an array
                // came before. It counts bytes, not elements: after six 2-byte elements it must be
                // 12.
                const bool length = a.last_name.size() >= 3 && a.last_name.ends_with("len");
                if (!length || !a.array_seen) {
                    fault = "a declaration of a number, not an array";
                } else if (a.claim != a.array_bytes) {
                    fault = "the length says " + DecimalText(static_cast<std::int64_t>(a.claim)) +
                            " bytes, the array before it held " + DecimalText(static_cast<std::int64_t>(a.array_bytes));
                }
            }
            StartStatement(a);
            return;
        }
        case '*':
        case ':':
        case '<':
        case '>':
        case ',':
        case '&': return;
        default: fault = "'" + std::string(1, t.punct) + "' in an array's declaration";
    }
}

// bytes.fromhex: hex pairs, blanks between them.
void FromHex(DumpReadState& s, std::string_view text, Fault& fault) {
    for (std::size_t i = 0; i < text.size();) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        // The two digits of a pair must touch: "0a ff" is read as two bytes, while "0 a" is a
        // fault.
        if (i + 1 >= text.size() || !IsHexDigit(text[i]) || !IsHexDigit(text[i + 1])) {
            fault = "bytes.fromhex of a text that is not hex pairs";
            return;
        }
        AppendHexBytes(s.line_bytes, text.substr(i, 2));
        i += 2;
    }
}

void SetDtype(ArrayState& a, std::string_view name) {
    const ElementType type = NumpyType(name);
    // An unknown name changes nothing, so in np.uint16 the np is passed over and the name after
    // the dot sets the type.
    if (type.width == 0) return;
    a.type = type;
    a.dtype_read = true;
}

void PythonToken(DumpReadState& s, const Token& t, Fault& fault) {
    ArrayState& a = s.array;
    if (a.phase == ArrayPhase::values) {
        ValueToken(s, t, '[', ']', fault);
        // Inside np.array([1, 2], dtype=...) the closing ] is too early to give the values, as the
        // dtype is still to come; the last ) does it. A bare list has no parenthesis open and ends
        // here.
        if (a.phase == ArrayPhase::after && a.parens == 0) {
            CloseValues(s);
            StartStatement(a);
        }
        return;
    }
    switch (t.kind) {
        case TokenKind::name:
            a.last_ident = std::string(t.text);
            // Once the list has closed, a name is tried as a dtype even without `dtype=`, as in
            // array([1, 2], np.uint8).
            if (a.after_dtype || a.phase == ArrayPhase::after) SetDtype(a, t.text);
            if (a.phase == ArrayPhase::declaration && (t.text == "bytes" || t.text == "bytearray")) {
                // With the type set before the list, TakeValue can turn down bytes([300]) at the
                // value itself.
                a.type = {1, false, false, false, BufferByteOrder::little};
            }
            // A type found earlier must not pass for the one that this dtype has yet to name.
            if (t.text == "dtype") a.dtype_read = false;
            return;
        case TokenKind::bytes_string:
            if (a.list_seen) {
                fault = "a bytes literal beside a list";
                return;
            }
            // Bytes literals need no array: they join the line's bytes in reading order, so b'a'
            // b'b' runs together as it does in Python.
            s.line_bytes.insert(s.line_bytes.end(), t.bytes.begin(), t.bytes.end());
            return;
        case TokenKind::text_string:
            if (a.fromhex) {
                FromHex(s, t.bytes, fault);
                a.fromhex = false;
            } else if (a.after_dtype || a.phase == ArrayPhase::after) {
                SetDtype(a, t.bytes);
                if (!a.dtype_read) fault = "the dtype '" + t.bytes.substr(0, 20) + "' is not one read here";
            } else {
                fault = "a text string, not bytes (a bytes literal is written b'...')";
            }
            return;
        case TokenKind::number: fault = "a number outside the list"; return;
        case TokenKind::punct: break;
        default: return;
    }
    switch (t.punct) {
        case '[':
            if (a.list_seen) {
                fault = "a second list in one statement";
                return;
            }
            a.list_seen = true;
            // direct is not set here as it is for C: the dtype may follow, so the values wait in
            // pending until the statement ends.
            a.phase = ArrayPhase::values;
            a.depth = 1;
            a.pending = {};
            a.array_bytes = 0;
            return;
        case '(':
            ++a.parens;
            // Marks the text string that follows as hex; a parenthesis after some other name
            // clears the mark.
            a.fromhex = a.last_ident == "fromhex";
            return;
        case ')':
        case ',':
            // The dtype's value ends at this token, so a name must have been recognised by now.
            if (a.after_dtype && !a.dtype_read) fault = "a dtype that is not an integer one read here";
            a.after_dtype = false;
            if (t.punct == ')' && --a.parens <= 0) {
                // Held at 0, so that a stray ) cannot upset the count for later statements.
                a.parens = 0;
                if (a.list_seen && a.phase == ArrayPhase::after) {
                    CloseValues(s);
                    StartStatement(a);
                }
            }
            return;
        case '=':
            // Other equals signs, such as the one in `x = [1, 2]`, have no effect.
            if (a.last_ident == "dtype") a.after_dtype = true;
            return;
        case '.':
        case ':': return;
        default: fault = "'" + std::string(1, t.punct) + "' in a Python literal";
    }
}

bool StartsWithName(std::string_view line, std::string_view name) {
    return line.starts_with(name) &&
           (line.size() == name.size() ||
            !((line[name.size()] >= 'a' && line[name.size()] <= 'z') ||
              (line[name.size()] >= '0' && line[name.size()] <= '9') || line[name.size()] == '_'));
}

}  // namespace

// Judges the language from one line, with lexers and a comment flag of its own, so no reading
// state changes. Clear openings are tried first, then known first words, and last what follows
// `name =`; a line that fits none of them gives DumpShape::none.
DumpShape ArrayShapeOf(std::string_view line) {
    line = TrimLeft(line);
    if (line.empty()) return DumpShape::none;
    bool comment = false;
    LiteralLexer c(line, Language::c, comment);
    const Token first = c.next();
    if (first.kind == TokenKind::punct && first.punct == '{') return DumpShape::c_array;
    if (first.kind == TokenKind::punct && first.punct == '[') return DumpShape::python;
    if (line.starts_with("/*") || line.starts_with("//")) return DumpShape::c_array;
    // The C lexer shares this flag and may have set it.
    comment = false;
    LiteralLexer py(line, Language::python, comment);
    const Token p = py.next();
    if (p.kind == TokenKind::bytes_string) return DumpShape::python;
    for (const std::string_view prefix : {"b'", "b\"", "B'", "B\"", "rb'", "br'", "rb\"", "br\""})
        if (line.starts_with(prefix)) return DumpShape::python;
    if (first.kind != TokenKind::name) return DumpShape::none;
    ElementType type;
    bool sized = false;
    for (const std::string_view word : {"static", "const", "extern", "volatile", "constexpr", "alignas", "std"})
        if (first.text == word) return DumpShape::c_array;
    // Called for its answer alone; type and sized are thrown away.
    if (AddCTypeWord(first.text, type, sized)) return DumpShape::c_array;
    // numpy's own repr is array([...], dtype=...).
    for (const std::string_view word : {"bytes", "bytearray", "np", "numpy", "array"})
        if (StartsWithName(line, word)) return DumpShape::python;
    // name = ...: the first token after the = says.
    const Token second = c.next();
    if (second.kind != TokenKind::punct || second.punct != '=') return DumpShape::none;
    const Token third = c.next();
    if (third.kind == TokenKind::punct && third.punct == '{') return DumpShape::c_array;
    if (third.kind == TokenKind::punct && third.punct == '[') return DumpShape::python;
    // Bytes literals and calls are told by the characters after the =, not by a C token.
    const std::string_view rest = TrimLeft(line.substr(line.find('=') + 1));
    for (const std::string_view word : {"bytes", "bytearray", "np", "numpy", "b'", "b\"", "rb'", "br'"})
        if (rest.starts_with(word)) return DumpShape::python;
    return DumpShape::none;
}

// Reads one line as a unit: tokens change the array's state at once, but values gather in
// line_values and are kept if the line has no fault. Returns the line's first fault, or else the
// one from closing an array, or "".
std::string ReadArrayLine(DumpReadState& s, std::string_view line) {
    ArrayState& a = s.array;
    const Language language = s.shape == DumpShape::c_array ? Language::c : Language::python;
    // in_comment belongs to the array's state, so a comment can go on over several lines.
    LiteralLexer lexer(line, language, a.in_comment);
    a.line_values.clear();
    a.line_faulted = false;
    a.close_fault.clear();
    Fault fault;
    // Reading goes on after a fault, so that brackets and phases are right for the next line.
    for (Token t = lexer.next(); t.kind != TokenKind::end; t = lexer.next()) {
        Fault here;
        if (t.kind == TokenKind::bad) {
            if (!a.refused) here = t.reason;
        } else if (language == Language::c) {
            CToken(s, t, here);
        } else {
            PythonToken(s, t, here);
        }
        if (fault.empty() && !here.empty()) {
            fault = std::move(here);
            a.line_faulted = true;
        }
    }
    // If CloseValues ran in this line, it has emptied line_values, and what is left here is what
    // came after it.
    if (fault.empty()) {
        // The line's values are kept only when the whole line is read.
        if (a.direct) {
            // For 2-byte elements in little-endian order, 0x0102, 3 becomes 02 01 03 00.
            for (const LiteralValue& v : a.line_values) AppendWord(s.line_bytes, v.bits, a.type.width, OrderOf(s));
            a.array_bytes += a.line_values.size() * a.type.width;
            if (!a.line_values.empty()) NoteWidth(s, a.type.width);
        } else {
            for (const LiteralValue& v : a.line_values) AddPending(a.pending, v);
        }
        GiveBytes(s, s.line_bytes);
    }
    a.line_values.clear();
    return fault.empty() ? a.close_fault : fault;
}

void FinishArray(DumpReadState& s) {
    ArrayState& a = s.array;
    // A Python list that has closed still counts as open while its statement has not ended, as in
    // `array([1, 2]`: its values are still pending. In C they were given at the closing brace.
    const bool open = a.phase == ArrayPhase::values || (s.shape == DumpShape::python && a.list_seen);
    if (!open) return;
    std::string why = "the text ended inside an array";
    // Direct values were given line by line, so just the pending ones are left to give.
    if (!a.direct) {
        const Fault given = GivePending(s);
        why += given.empty() ? "; the values before its end are read" : "; " + given;
    }
    AddFault(s, s.lines, "", why);
}

}  // namespace tavolix
