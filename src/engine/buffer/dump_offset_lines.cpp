// Dumps whose lines start with an offset: xxd, hexdump (-C and plain), od.
// Each line's offset must follow the bytes before it, a `*` line stands for
// copies of the line before it up to the next offset, and the groups are
// bytes in the order written (xxd, -C, od -t x1) or words (plain hexdump,
// od -x, od -t x2/x4/x8).
#include <algorithm>

#include "buffer/dump_offsets.hpp"
#include "buffer/dump_scan.hpp"
#include "buffer/dump_state.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {
namespace {

// A data line cut into its parts.
struct DataLine {
    std::string_view offset;
    std::string_view area;     // the groups, with the blanks between them
    std::string_view chars;    // the character column, if any
    bool chars_whole = false;  // xxd: the column found by its width
};

// xxd: "offset: groups  chars". The character column has one character a
// byte, so where it starts is where the digits before it are twice as many
// as the characters after it (one place at most, as the one count grows
// and the other falls); a line whose trailing blanks were cut falls back to
// the first double blank.
bool SplitXxd(std::string_view line, DataLine& d) {
    line = TrimLeft(line);
    const std::size_t k = HexRun(line);
    if (k == 0 || k >= line.size() || line[k] != ':') return false;
    d.offset = line.substr(0, k);
    const std::string_view rest = line.substr(k + 1);
    std::size_t prefix = 0;
    while (prefix < rest.size() && (IsHexDigit(rest[prefix]) || rest[prefix] == ' ')) ++prefix;
    std::size_t digits = 0;
    for (std::size_t j = 0; j <= prefix && j + 2 <= rest.size(); ++j) {
        if (rest[j] == ' ' && rest[j + 1] == ' ' && digits == 2 * (rest.size() - j - 2)) {
            d.area = rest.substr(0, j);
            d.chars = rest.substr(j + 2);
            d.chars_whole = true;
            return true;
        }
        if (j < prefix && IsHexDigit(rest[j])) ++digits;
    }
    const std::string_view groups = rest.substr(rest.empty() || rest[0] != ' ' ? 0 : 1);
    const std::size_t gap = groups.find("  ");
    d.area = groups.substr(0, gap);
    d.chars = gap == std::string_view::npos ? std::string_view{} : groups.substr(gap);
    return true;
}

// hexdump -C: "offset  groups  |chars|"; od: "offset groups  >chars<".
// Only the column holds the mark, so the first one starts it.
bool SplitAtMark(std::string_view line, char mark, DataLine& d) {
    line = TrimLeft(line);
    const std::size_t k = HexRun(line);
    if (k == 0 || (k < line.size() && !IsBlank(line[k]))) return false;
    d.offset = line.substr(0, k);
    const std::size_t column = line.find(mark, k);
    d.area = line.substr(k, column == std::string_view::npos ? std::string_view::npos : column - k);
    d.chars = column == std::string_view::npos ? std::string_view{} : line.substr(column);
    return true;
}

bool IsRepeatLine(std::string_view line) { return TrimBlanks(line) == "*"; }

// The groups of a line: hex tokens between blanks, each of `digits` digits
// or, the last one only and where `shorter_last`, fewer (xxd's last group).
// digits == 0: set by the first token.
struct Groups {
    unsigned digits = 0;
    std::size_t count = 0;
    bool short_last = false;
};

std::string ReadGroups(std::string_view area, bool shorter_last, Groups& g, std::vector<std::uint8_t>& to) {
    std::size_t i = 0;
    while (true) {
        while (i < area.size() && IsBlank(area[i])) ++i;
        if (i == area.size()) break;
        const std::size_t n = HexRun(area.substr(i));
        if (n == 0) return "'" + std::string(1, area[i]) + "' where a hex group should be";
        if (i + n < area.size() && !IsBlank(area[i + n]))
            return "'" + std::string(1, area[i + n]) + "' inside a hex group";
        if (n % 2 != 0 || n > 16) return "a group of " + DecimalText(static_cast<std::int64_t>(n)) + " hex digits";
        if (g.short_last && g.count > 0) return "a group after a short one";
        if (g.digits == 0) g.digits = static_cast<unsigned>(n);
        if (n != g.digits) {
            if (!(shorter_last && n < g.digits))
                return "a group of " + DecimalText(static_cast<std::int64_t>(n)) + " hex digits among groups of " +
                       DecimalText(g.digits);
            g.short_last = true;
        }
        AppendHexBytes(to, area.substr(i, n));
        ++g.count;
        i += n;
    }
    return "";
}

// The characters xxd shows for bytes, in the given group order.
bool CharsShowBytes(std::string_view chars, std::span<const std::uint8_t> bytes, unsigned group, bool reversed) {
    if (chars.size() != bytes.size()) return false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::size_t k = i;
        if (reversed) {
            const std::size_t start = i / group * group;
            const std::size_t size = std::min<std::size_t>(group, bytes.size() - start);
            k = start + (size - 1 - (i - start));
        }
        const std::uint8_t b = bytes[k];
        const char shown = b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '.';
        if (chars[i] != shown) return false;
    }
    return true;
}

void ReverseGroups(std::vector<std::uint8_t>& bytes, std::size_t from, unsigned group) {
    for (std::size_t start = from; start < bytes.size(); start += group)
        std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                     bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(start + group, bytes.size())));
}

bool GroupsArePalindromes(std::span<const std::uint8_t> bytes, unsigned group) {
    for (std::size_t start = 0; start < bytes.size(); start += group) {
        const std::size_t end = std::min<std::size_t>(start + group, bytes.size());
        for (std::size_t a = start, b = end - 1; a < b; ++a, --b)
            if (bytes[a] != bytes[b]) return false;
    }
    return true;
}

void GiveHeld(DumpReadState& s) {
    if (s.group_order == GroupOrder::reversed) ReverseGroups(s.held, 0, s.group_bytes);
    GiveBytes(s, s.held);
    s.held.clear();
}

// Gives one xxd line's bytes (text order), holding them while the order of
// the groups is open and they could be read both ways.
void GiveXxdBytes(DumpReadState& s, std::span<const std::uint8_t> bytes, bool short_last) {
    if (s.group_order == GroupOrder::unknown && s.group_bytes > 1) {
        if (s.held.empty() && GroupsArePalindromes(bytes, s.group_bytes)) {
            GiveBytes(s, bytes);
            return;
        }
        s.held.insert(s.held.end(), bytes.begin(), bytes.end());
        if (!short_last && s.held.size() <= kDumpHeldBytes) return;
        s.group_order = GroupOrder::text;
        GiveHeld(s);
        return;
    }
    if (s.group_order != GroupOrder::reversed) {
        GiveBytes(s, bytes);
        return;
    }
    const std::size_t from = s.out.size();
    s.out.insert(s.out.end(), bytes.begin(), bytes.end());
    ReverseGroups(s.out, from, s.group_bytes);
    s.made += bytes.size();
}

// Gives a data line's bytes in the shape's way: xxd's by their group order,
// words held one line (the next offset may cut the last one's padding).
void GiveLine(DumpReadState& s, std::span<const std::uint8_t> bytes, bool short_last) {
    if (s.shape == DumpShape::xxd) {
        GiveXxdBytes(s, bytes, short_last);
    } else if (s.shape == DumpShape::od && s.group_bytes > 1) {
        GiveBytes(s, s.held);
        s.held.assign(bytes.begin(), bytes.end());
    } else {
        GiveBytes(s, bytes);
    }
}

// The offset as the dump would write it in its first base still open.
std::string ExpectedOffset(const OffsetTrack& t) {
    for (std::size_t b = 0; b < kOffsetBases.size(); ++b) {
        if (!(t.bases & (1u << b))) continue;
        const std::uint64_t v = t.next[b];
        if (kOffsetBases[b] == 16) return HexText(UInt128(v), static_cast<int>(t.first_digits));
        std::string digits;
        std::uint64_t rest = v;
        do {
            digits.insert(digits.begin(), static_cast<char>('0' + rest % kOffsetBases[b]));
            rest /= kOffsetBases[b];
        } while (rest != 0);
        while (digits.size() < t.first_digits) digits.insert(digits.begin(), '0');
        return digits + (kOffsetBases[b] == 8 ? " (octal)" : " (decimal)");
    }
    return "?";
}

// Settles a waiting `*` by the offset of the line after it: the gap must be
// a whole count of the repeated line, forward, within the limit, and the same
// in every base still open.
void SettleRepeat(DumpReadState& s, std::string_view digits) {
    OffsetTrack& t = s.offsets;
    const std::uint64_t line = s.previous_line.size();
    std::string why;
    unsigned fitting = 0;
    std::uint64_t gap = 0;
    bool gaps_differ = false;
    for (std::size_t b = 0; b < kOffsetBases.size(); ++b) {
        if (!(t.bases & (1u << b))) continue;
        std::uint64_t v = 0;
        if (!ValueInBase(digits, kOffsetBases[b], v)) continue;
        std::string fault;
        if (v <= t.next[b]) {
            fault = "the offset after it does not pass the line before it";
        } else if ((v - t.next[b]) % line != 0) {
            fault = "the offset after it is not a whole count of lines on";
        } else if (v - t.next[b] > s.options.longest_repeat) {
            fault = "it stands for " + DecimalText(static_cast<std::int64_t>(v - t.next[b])) +
                    " bytes, more than the " + DecimalText(static_cast<std::int64_t>(s.options.longest_repeat)) +
                    " a * may stand for";
        }
        if (!fault.empty()) {
            if (why.empty()) why = fault;
            continue;
        }
        if (fitting != 0 && v - t.next[b] != gap) gaps_differ = true;
        gap = v - t.next[b];
        fitting |= 1u << b;
    }
    if (fitting != 0 && gaps_differ) {
        fitting = 0;
        why =
            "the offsets could still be in more than one base (hexadecimal, decimal, octal), so how far it reaches "
            "is not known: dump with hexdump -C or od -A x";
    }
    if (fitting == 0) {
        AddFault(s, s.repeat.line, s.repeat.text, "a * line not read: " + (why.empty() ? "no offset after it" : why));
        t.has_next = false;
    } else {
        const std::vector<std::uint8_t> copy = s.previous_line;
        for (std::uint64_t n = gap / line; n > 0; --n) GiveLine(s, copy, false);
        t.bases = fitting;
        for (std::size_t b = 0; b < kOffsetBases.size(); ++b) t.next[b] += gap;
    }
    s.repeat = {};
}

}  // namespace

std::string FollowOffset(DumpReadState& s, std::string_view digits, std::uint64_t bytes, bool offset_only) {
    OffsetTrack& t = s.offsets;
    if (t.first_digits == 0) t.first_digits = static_cast<unsigned>(digits.size());
    if (s.repeat.active) SettleRepeat(s, digits);
    unsigned following = 0;
    unsigned readable = 0;
    std::array<std::uint64_t, 3> values{};
    for (std::size_t b = 0; b < kOffsetBases.size(); ++b) {
        if (!(t.bases & (1u << b)) || !ValueInBase(digits, kOffsetBases[b], values[b])) continue;
        readable |= 1u << b;
        if (t.has_next && values[b] == t.next[b]) following |= 1u << b;
    }
    if (readable == 0)
        return "the offset " + std::string(digits) + " is not a number the dump's offsets are written in";
    if (!t.has_next) {
        following = readable;
    } else if (following == 0 && offset_only && s.group_bytes > 1 && !s.held.empty()) {
        // The last word of plain hexdump and od -x is padded with zero bytes;
        // the final offset says how many to drop.
        for (std::size_t b = 0; b < kOffsetBases.size(); ++b) {
            if ((readable & (1u << b)) && values[b] < t.next[b] && t.next[b] - values[b] < s.group_bytes &&
                t.next[b] - values[b] <= s.held.size()) {
                s.held.resize(s.held.size() - (t.next[b] - values[b]));
                following |= 1u << b;
                t.next[b] = values[b];
            }
        }
    }
    if (following == 0)
        return "the offset " + std::string(digits) + " does not follow the bytes before it (" + ExpectedOffset(t) +
               " would)";
    t.bases = following;
    t.has_next = true;
    for (std::size_t b = 0; b < kOffsetBases.size(); ++b) t.next[b] = values[b] + bytes;
    return "";
}

DumpShape OffsetDumpShapeOf(std::string_view line) {
    line = TrimLeft(line);
    const std::size_t k = HexRun(line);
    if (k == 0 || k >= line.size()) return DumpShape::none;
    if (line[k] == ':' && k + 1 < line.size() && line[k + 1] == ' ' && HexRun(TrimLeft(line.substr(k + 1))) > 0)
        return DumpShape::xxd;
    DataLine d;
    if (k >= 4 && line.substr(k).starts_with("  ") && line.find('|', k) != std::string_view::npos &&
        SplitAtMark(line, '|', d)) {
        Groups g;
        std::vector<std::uint8_t> scratch;
        if (ReadGroups(d.area, false, g, scratch).empty() && g.digits == 2) return DumpShape::hexdump;
    }
    if (k >= 6 && SplitAtMark(line, '>', d)) {
        Groups g;
        std::vector<std::uint8_t> scratch;
        if (ReadGroups(d.area, false, g, scratch).empty() && g.count > 0 && g.digits != k &&
            (g.digits == 2 || g.digits == 4 || g.digits == 8 || g.digits == 16))
            return DumpShape::od;
    }
    return DumpShape::none;
}

namespace {

std::string ReadOffsetLineOfShape(DumpReadState& s, std::string_view line) {
    const char* const name = DumpShapeName(s.shape);
    if (s.offsets.bases == 0) {
        // Where the bases are not fixed by the tool, the lines tell: od's
        // six digits are -A x's, seven are -A o's, -A d's or plain hexdump's.
        s.offsets.bases = s.shape == DumpShape::hexdump ? kHexBase
                          : s.shape == DumpShape::xxd   ? kHexBase | kDecimalBase
                                                        : kHexBase | kDecimalBase | kOctalBase;
        const std::size_t k = HexRun(TrimLeft(line));
        if (s.shape == DumpShape::od && k == 6) s.offsets.bases = kHexBase;
    }
    if (IsRepeatLine(line)) {
        if (!s.has_previous) return "a * line with no data line before it to repeat";
        if (s.repeat.active) return "a * line after a * line";
        s.repeat = {true, s.line_number, std::string(line.substr(0, kDumpFaultTextBytes + 1))};
        return "";
    }
    DataLine d;
    const bool split = s.shape == DumpShape::xxd       ? SplitXxd(line, d)
                       : s.shape == DumpShape::hexdump ? SplitAtMark(line, '|', d)
                                                       : SplitAtMark(line, '>', d);
    if (!split) return std::string("not a line of ") + name + ": no offset at its start";
    Groups g;
    g.digits = s.shape == DumpShape::xxd ? 0 : s.shape == DumpShape::hexdump ? 2 : 2 * s.group_bytes;
    std::string why = ReadGroups(d.area, s.shape == DumpShape::xxd, g, s.line_bytes);
    if (!why.empty()) return std::string("not a line of ") + name + ": " + why;
    if (s.shape == DumpShape::xxd) {
        if (g.count == 0) return "an xxd line without bytes";
        if (s.group_bytes == 0) s.group_bytes = g.digits / 2;
        if (g.digits / 2 != s.group_bytes && !(g.count == 1 && g.digits / 2 < s.group_bytes))
            return "groups of " + DecimalText(g.digits / 2) + " bytes where the dump's have " +
                   DecimalText(s.group_bytes);
    } else if (s.shape == DumpShape::od && s.group_bytes == 0) {
        s.group_bytes = g.digits / 2;
    }
    const bool offset_only = g.count == 0;
    if (offset_only && !TrimBlanks(d.chars).empty()) return std::string("a character column without bytes");
    if (s.shape == DumpShape::od && s.group_bytes > 1) {
        // Words are values: their bytes in the order of the dumping machine.
        std::vector<std::uint8_t> words;
        for (std::size_t i = 0; i < s.line_bytes.size(); i += s.group_bytes) {
            std::uint64_t v = 0;
            for (unsigned k = 0; k < s.group_bytes; ++k) v = v << 8 | s.line_bytes[i + k];
            AppendWord(words, v, s.group_bytes, s.options.word_order);
        }
        s.line_bytes = std::move(words);
        s.word_bytes = s.group_bytes;
    }
    why = FollowOffset(s, d.offset, s.line_bytes.size(), offset_only);
    if (!why.empty()) return why;
    if (offset_only) return "";
    if (s.shape == DumpShape::xxd && s.group_bytes > 1 && d.chars_whole && s.group_order == GroupOrder::unknown) {
        const bool text = CharsShowBytes(d.chars, s.line_bytes, s.group_bytes, false);
        const bool reversed = CharsShowBytes(d.chars, s.line_bytes, s.group_bytes, true);
        if (text != reversed) {
            s.group_order = text ? GroupOrder::text : GroupOrder::reversed;
            if (reversed) {
                s.word_bytes = s.group_bytes;
                s.word_order = BufferByteOrder::little;
            }
            GiveHeld(s);
        }
    }
    GiveLine(s, s.line_bytes, g.short_last);
    s.previous_line = s.line_bytes;
    s.has_previous = true;
    return "";
}

}  // namespace

std::string ReadOffsetDumpLine(DumpReadState& s, std::string_view line) {
    std::string why = ReadOffsetLineOfShape(s, line);
    if (!why.empty()) {
        // Bytes are missing now: the next offset starts the count afresh, and
        // a * waiting has nothing certain to repeat.
        if (s.repeat.active) {
            AddFault(s, s.repeat.line, s.repeat.text, "a * line not read: the line after it is a fault");
            s.repeat = {};
        }
        s.offsets.has_next = false;
        s.has_previous = false;
    }
    return why;
}

void FinishOffsetDump(DumpReadState& s) {
    if (s.repeat.active) {
        AddFault(s, s.repeat.line, s.repeat.text, "a * line with no offset line after it to say how far it reaches");
        s.repeat = {};
    }
    if (s.shape == DumpShape::xxd && s.group_order == GroupOrder::unknown) s.group_order = GroupOrder::text;
    GiveHeld(s);
}

}  // namespace tavolix
