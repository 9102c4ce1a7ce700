// Plain hex: tokens of hex digits, with or without 0x, between blanks and
// commas; each token is bytes in the order written.
#include "buffer/dump_scan.hpp"
#include "buffer/dump_state.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {

namespace {

// Checks the line (to == nullptr) or writes its bytes: two passes, so that a
// line of a gigabyte of hex is written straight to the caller's bytes.
std::string ScanPlainHex(std::string_view line, std::vector<std::uint8_t>* to) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (IsBlank(c) || c == ',') {
            ++i;
            continue;
        }
        const bool prefixed = c == '0' && i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X');
        const std::size_t start = prefixed ? i + 2 : i;
        const std::size_t digits = HexRun(line.substr(start));
        const std::size_t end = start + digits;
        if (end < line.size() && !IsBlank(line[end]) && line[end] != ',')
            return "'" + std::string(1, line[end]) + "' is neither a hex digit nor a separator";
        if (digits == 0) return "0x without digits";
        const std::string_view run = line.substr(start, digits);
        if (prefixed && digits == 1) {
            if (to) to->push_back(static_cast<std::uint8_t>(HexDigitValue(run[0])));
        } else if (digits % 2 != 0) {
            return "a token of " + DecimalText(static_cast<std::int64_t>(digits)) +
                   " hex digits, an odd count, so not whole bytes";
        } else if (to) {
            AppendHexBytes(*to, run);
        }
        i = end;
    }
    return "";
}

}  // namespace

std::string ReadPlainHexLine(DumpReadState& s, std::string_view line) {
    std::string reason = ScanPlainHex(line, nullptr);
    if (!reason.empty()) return reason;
    const std::size_t before = s.out.size();
    ScanPlainHex(line, &s.out);
    s.made += s.out.size() - before;
    return "";
}

}  // namespace tavolix
