// GDB's x command with a hex format (x/Nxb, x/Nxh, x/Nxw, x/Nxg): lines of
// "address <symbol+offset>:" and values, each padded to its width. The
// values are words, so their bytes come in the chosen word order.
#include <algorithm>

#include "buffer/dump_offsets.hpp"
#include "buffer/dump_scan.hpp"
#include "buffer/dump_state.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {
namespace {

bool IsPrompt(std::string_view line) { return TrimLeft(line).starts_with("(gdb)"); }

// "0x..." at the start of `s`: the digits, or empty.
std::string_view HexNumber(std::string_view s) {
    if (!(s.starts_with("0x") || s.starts_with("0X"))) return {};
    return s.substr(2, HexRun(s.substr(2)));
}

// The address and the rest after its ':', skipping a symbol in <>, whose
// own angle brackets (templates) nest.
bool SplitAddress(std::string_view line, std::string_view& address, std::string_view& rest) {
    line = TrimLeft(line);
    address = HexNumber(line);
    if (address.empty()) return false;
    std::string_view after = TrimLeft(line.substr(2 + address.size()));
    if (after.starts_with("<")) {
        int depth = 0;
        std::size_t i = 0;
        for (; i < after.size(); ++i) {
            depth += after[i] == '<' ? 1 : after[i] == '>' ? -1 : 0;
            if (depth == 0) break;
        }
        if (i < after.size() && i + 1 < after.size() && after[i + 1] == ':') {
            after.remove_prefix(i + 1);
        } else {
            // Unbalanced (operator< and its like): the last ">:" ends it.
            const std::size_t end = after.rfind(">:");
            if (end == std::string_view::npos) return false;
            after.remove_prefix(end + 1);
        }
    }
    if (!after.starts_with(":")) return false;
    rest = after.substr(1);
    return true;
}

}  // namespace

bool LooksLikeGdb(std::string_view line) {
    std::string_view address, rest;
    return IsPrompt(line) || SplitAddress(line, address, rest);
}

namespace {

std::string ReadGdbValues(DumpReadState& s, std::string_view line) {
    if (IsPrompt(line)) {
        // A command: what it prints may start anywhere.
        s.offsets.has_next = false;
        return "";
    }
    std::string_view address, rest;
    if (!SplitAddress(line, address, rest)) return "not a line of GDB output: no address: at its start";
    std::vector<std::uint64_t> values;
    std::size_t i = 0;
    while (true) {
        while (i < rest.size() && IsBlank(rest[i])) ++i;
        if (i == rest.size()) break;
        const std::string_view digits = HexNumber(rest.substr(i));
        const std::size_t end = i + 2 + digits.size();
        if (digits.empty() || (end < rest.size() && !IsBlank(rest[end]))) {
            return "not a hex value of x/x: \"" +
                   std::string(rest.substr(i, std::min<std::size_t>(rest.size() - i, 40))) + "\"";
        }
        const unsigned width = static_cast<unsigned>(digits.size() / 2);
        if (digits.size() % 2 != 0 || !(width == 1 || width == 2 || width == 4 || width == 8))
            return "a value of " + DecimalText(static_cast<std::int64_t>(digits.size())) +
                   " hex digits, not the 2, 4, 8 or 16 that x/xb, xh, xw, xg print";
        if (s.group_bytes == 0) s.group_bytes = width;
        if (width != s.group_bytes)
            return "a value of " + DecimalText(width) + " bytes among values of " + DecimalText(s.group_bytes);
        std::uint64_t v = 0;
        ValueInBase(digits, 16, v);
        values.push_back(v);
        i = end;
    }
    if (values.empty()) return "an address without values";
    for (const std::uint64_t v : values) AppendWord(s.line_bytes, v, s.group_bytes, s.options.word_order);
    if (std::string why = FollowOffset(s, address, s.line_bytes.size(), false); !why.empty()) {
        // FollowOffset speaks of offsets; GDB's are addresses, written 0x...
        why.replace(0, std::string_view("the offset ").size(), "the address 0x");
        if (const std::size_t open = why.find(" ("); open != std::string::npos) why.insert(open + 2, "0x");
        return why;
    }
    s.word_bytes = s.group_bytes;
    GiveBytes(s, s.line_bytes);
    return "";
}

}  // namespace

std::string ReadGdbLine(DumpReadState& s, std::string_view line) {
    s.offsets.bases = kHexBase;
    std::string why = ReadGdbValues(s, line);
    // Bytes are missing now: the next address starts the count afresh.
    if (!why.empty()) s.offsets.has_next = false;
    return why;
}

}  // namespace tavolix
