// What an inspection shows, for any bytes typed: the first byte picks the
// format, the direction, the reading, the dialect and the byte order; the
// rest is the text. A text is read or refused with a reason; what is read
// gives items with unique keys, texts for people that never run to a wall of
// digits (the whole ones beside them), lines and notes, and a row for every
// format; the quick part shows the same items in the same places.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "check.hpp"
#include "tavolix/inspection/inspection_view.hpp"

namespace {

using namespace tavolix;

// Past the label, an item for people is at most this long, unless it is the
// text typed or tells how it was read; the data lines carry the shortest text.
constexpr std::size_t kLongestShown = 200;

bool is_echo(std::string_view key) { return key == "input"; }

void check_items(const std::vector<ViewItem>& items, bool complete) {
    std::set<std::string_view> keys;
    for (const ViewItem& item : items) {
        FUZZ_CHECK(keys.insert(item.key).second);
        FUZZ_CHECK(std::string_view(item.label).size() > 0);
        FUZZ_CHECK(fuzz::valid_utf8(item.text));
        if (is_echo(item.key)) continue;
        FUZZ_CHECK(!item.text.empty());
        // Machines take whole texts; people get them shortened.
        if (item.for_people) FUZZ_CHECK(item.text.size() <= kLongestShown);
        FUZZ_CHECK(item.exact.empty() || item.exact != item.text);
        if (complete) FUZZ_CHECK(!item.pending);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    constexpr std::array<Rounding, 5> kDirections{Rounding::nearest_even, Rounding::nearest_away, Rounding::toward_zero,
                                                  Rounding::up, Rounding::down};
    constexpr std::array<InputReading, 3> kReadings{InputReading::any, InputReading::pattern, InputReading::decimal};
    const std::uint8_t choice = data[0];
    const FloatFormat& format = *ProcessorFormats()[choice % ProcessorFormats().size()];
    const Rounding rounding = kDirections[(choice / 8) % kDirections.size()];
    const InputReading reading = kReadings[(choice / 64) % kReadings.size()];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const auto input = ReadInspectorInput(format, text, reading);
    if (!input) {
        const Refusal refusal = RefusalOf(format, text, reading);
        FUZZ_CHECK(!refusal.message.empty() && std::string_view(refusal.code).size() > 0);
        return 0;
    }
    ViewChoices choices;
    choices.dialect = Dialects()[choice % Dialects().size()].dialect;
    if ((choice & 0x20) != 0) choices.order = (choice & 0x10) != 0 ? ByteOrder::little : ByteOrder::big;

    const Inspection quick = InspectShortTexts(format, rounding, *input);
    const Inspection in = Inspect(format, rounding, *input);
    FUZZ_CHECK(quick.bits == in.bits && in.complete && !quick.complete);
    const auto items = InspectionItems(in, *input, choices);
    check_items(items, true);
    const auto quick_items = InspectionItems(quick, *input, choices);
    check_items(quick_items, false);
    // The quick part's items stand where the full inspection's do (the
    // error, the stochastic outcomes and the main window's reader may turn
    // out to have no text).
    std::size_t at = 0;
    for (const ViewItem& item : quick_items) {
        const std::string_view key = item.key;
        if (key.starts_with("error_") || key.starts_with("legacy_reader") || key.starts_with("stochastic_")) continue;
        while (at < items.size() && key != items[at].key) ++at;
        FUZZ_CHECK(at < items.size());
    }
    const DataLinesView lines = InspectionLines(in, choices);
    FUZZ_CHECK(!lines.lines.empty());
    for (const std::string& line : lines.lines) FUZZ_CHECK(line.size() <= 400 && fuzz::valid_utf8(line));
    for (const FormatRowView& row : AllFormatsRows(SummarizeAllFormats(rounding, *input))) {
        for (const std::string& cell : row.cells) FUZZ_CHECK(!cell.empty() && cell.size() <= kLongestShown);
    }
    return 0;
}
