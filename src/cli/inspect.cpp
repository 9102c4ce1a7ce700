#include "inspect.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "all_formats.hpp"
#include "echo.hpp"
#include "json.hpp"
#include "output.hpp"
#include "tavolix/inspection/inspection_view.hpp"

namespace tavolix::cli {
namespace {

ViewChoices view_choices(const Options& options) {
    return {options.decimal_point, options.dialect, options.byte_order, options.pieces};
}

std::string json_array(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (const auto& text : texts) out += (out.size() > 1 ? ", " : "") + JsonString(text);
    return out + "]";
}

std::string human(const std::vector<ViewItem>& items, const DataLinesView& lines, bool exact) {
    std::size_t column = std::string_view(kDataLinesLabel).size() + 2;
    for (const ViewItem& item : items) {
        if (item.for_people) column = std::max(column, std::string_view(item.label).size() + 2);
    }
    std::string out;
    for (const ViewItem& item : items) {
        if (item.for_people)
            out += Labelled((std::string(item.label) + ":").c_str(), exact ? item.whole() : item.text, column);
    }
    const std::string indent(column, ' ');
    std::string shown;
    for (const auto& line : lines.lines) {
        if (!shown.empty()) shown.append("\n").append(indent);
        shown += line;
    }
    if (!lines.lines.empty()) out += Labelled((std::string(kDataLinesLabel) + ":").c_str(), shown, column);
    for (const auto& note : lines.notes) out += Labelled((std::string(kNoteLabel) + ":").c_str(), note, column);
    return out;
}

std::string json(const std::vector<ViewItem>& items, const DataLinesView& lines) {
    JsonObject object;
    for (const ViewItem& item : items) object.add(item.key, InspectionItemJson(item));
    object.add_string("dialect", DialectName(lines.dialect));
    object.add_string("byte_order", ByteOrderName(lines.order));
    object.add("lines", json_array(lines.lines));
    object.add("notes", json_array(lines.notes));
    return object.line();
}

std::string single_format(InspectorInput& input, std::string_view echo, const Options& options) {
    const Inspection in = Inspect(options.format, {options.rounding, options.overflow}, input);
    // Inspected, the text is needed no more: the view names it by its echo.
    input.text = std::string(echo);
    const ViewChoices choices = view_choices(options);
    const std::vector<ViewItem> items = InspectionItems(in, input, choices);
    const DataLinesView lines = InspectionLines(in, choices);
    return options.json ? json(items, lines) : human(items, lines, options.exact);
}

InputReading reading_of(const Options& options) {
    switch (options.reading) {
        case Reading::hex: return InputReading::pattern;
        case Reading::decimal: return InputReading::decimal;
        case Reading::any: break;
    }
    return InputReading::any;
}

}  // namespace

std::string InspectionItemJson(const ViewItem& item) {
    switch (item.kind) {
        case ItemValue::number:
        case ItemValue::boolean: return item.value;
        case ItemValue::null: return "null";
        case ItemValue::text: break;
    }
    return JsonString(item.value.empty() ? item.whole() : item.value);
}

Report RefuseInspect(std::string_view why, std::string_view echo, const Options& options) {
    Report report;
    report.error = "tavolix-cli: " + std::string(why) + ": " + JsonString(echo) + "\n";
    if (options.json) report.output = JsonObject{}.add_string("input", echo).add_bool("accepted", false).line();
    return report;
}

Report ReportInspect(std::string_view text, const Options& options) {
    std::string room;
    const std::string_view echo = EchoOf(text, room);
    const InputReading reading = reading_of(options);
    const FloatFormat& pattern_format = options.pattern_format ? *options.pattern_format : options.format;
    std::optional<InspectorInput> input = ReadInspectorInput(pattern_format, text, reading);
    if (!input) return RefuseInspect(RefusalOf(pattern_format, text, reading).message, echo, options);
    Report report;
    report.accepted = true;
    report.output =
        options.all_formats ? AllFormatsReport(*input, echo, options) : single_format(*input, echo, options);
    return report;
}

}  // namespace tavolix::cli
