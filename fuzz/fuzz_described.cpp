// Any format a user may describe, and any text typed in it: the bytes up to
// the first newline are the description, the rest the text; the first byte
// of the text picks the direction and the overflow policy. A description is
// taken or refused with a reason; a format taken keeps its canonical name,
// gives a defined inspection of the text, of its patterns at the edges, and
// of every code where it lists them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "tavolix/inspection/code_table.hpp"
#include "tavolix/inspection/inspection_view.hpp"

namespace {

using namespace tavolix;

void inspect_all(const FloatFormat& format, const InspectorInput& input, Rounding rounding, Overflow overflow) {
    const Inspection in = Inspect(format, {rounding, overflow}, input);
    FUZZ_CHECK(in.complete);
    if (!in.no_code) FUZZ_CHECK(IsCodeOf(format, in.bits));
    for (const ViewItem& item : InspectionItems(in, input, {})) FUZZ_CHECK(fuzz::valid_utf8(item.text));
    if (!in.no_code) FUZZ_CHECK(!InspectionLines(in, {}).lines.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = bytes.find('\n');
    const std::string_view description = bytes.substr(0, newline);
    const ParsedFormat parse = ParseFormat(description);
    if (!parse.format) {
        FUZZ_CHECK(!parse.error.empty() && (!fuzz::valid_utf8(description) || fuzz::valid_utf8(parse.error)));
        return 0;
    }
    const FloatFormat& format = *parse.format;
    FUZZ_CHECK(format.code_bits() >= 2 && format.width <= 128);
    const ParsedFormat again = ParseFormat(format.name);
    FUZZ_CHECK(again.format && SameEncoding(*again.format, format));

    if (HasCodeTable(format)) {
        const std::vector<CodeRow> rows = CodeTableRows(format);
        FUZZ_CHECK(rows.size() == std::size_t{1} << format.code_bits());
        for (const CodeRow& row : rows) {
            const auto input = ReadInspectorInput(format, CodeInputText(format, row.code), InputReading::any);
            FUZZ_CHECK(input && input->kind == InspectorInput::Kind::pattern && input->pattern == row.code);
        }
    }
    // The patterns at the edges of the format, as they are.
    std::vector<UInt128> edges{MaxFiniteBits(format, false), MinPositiveBits(format, false)};
    if (format.has_sign) edges.push_back(MaxFiniteBits(format, true));
    if (format.has_nan()) edges.push_back(DefaultNaNBits(format));
    for (const UInt128 bits : edges) {
        const auto input = ReadInspectorInput(format, PatternInputText(format, bits), InputReading::pattern);
        FUZZ_CHECK(input.has_value());
        inspect_all(format, *input, Rounding::nearest_even, Overflow::format);
    }
    if (newline == std::string_view::npos || newline + 1 >= bytes.size()) return 0;
    const auto choice = static_cast<std::uint8_t>(bytes[newline + 1]);
    constexpr Rounding kDirections[] = {Rounding::nearest_even, Rounding::nearest_away, Rounding::toward_zero,
                                        Rounding::up, Rounding::down};
    const Rounding rounding = kDirections[choice % 5];
    const Overflow overflow = (choice & 0x80) != 0 ? Overflow::saturate : Overflow::format;
    const std::string_view text = bytes.substr(newline + 2);
    if (const auto input = ReadInspectorInput(format, text, InputReading::any)) {
        inspect_all(format, *input, rounding, overflow);
    } else {
        FUZZ_CHECK(!RefusalOf(format, text, InputReading::any).message.empty());
    }
    return 0;
}
