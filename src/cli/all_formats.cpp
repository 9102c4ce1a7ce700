#include "all_formats.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "json.hpp"
#include "output.hpp"
#include "tavolix/inspection/inspection_view.hpp"
#include "text_table.hpp"

namespace tavolix::cli {
namespace {

std::string json_or_null(const std::string& text) { return text.empty() ? "null" : JsonString(text); }

std::string json_report(const InspectorInput& input, std::string_view echo, const Options& options,
                        const std::vector<FormatRowView>& rows) {
    std::string formats = "[";
    for (const FormatRowView& row : rows) {
        const FormatSummary& s = row.summary;
        const StoredError none;
        const StoredError& error = s.error ? *s.error : none;
        if (formats.size() > 1) formats += ", ";
        formats += JsonObject{}
                       .add_string("format", s.format.name)
                       .add("group", row.group != nullptr ? JsonString(row.group->name) : "null")
                       .add_string("hex", s.hex)
                       .add_string("shortest", s.shortest)
                       .add("error_absolute", json_or_null(error.absolute))
                       .add("error_relative", json_or_null(error.relative))
                       .add("error_ulps", json_or_null(error.ulps))
                       .add_bool("error_exact", error.exact)
                       .add_bool("overflow", s.overflow)
                       .add_bool("saturated", s.saturated)
                       .text();
    }
    return JsonObject{}
        .add_string("input", echo)
        .add_bool("accepted", true)
        .add_string("read_as", ReadAsName(input.kind))
        .add_string("rounding", RoundingName(options.rounding))
        .add_string("overflow", OverflowName(options.overflow))
        .add("formats", formats + "]")
        .line();
}

std::string table_report(const InspectorInput& input, std::string_view echo, const Options& options,
                         const std::vector<FormatRowView>& rows) {
    std::string out = Labelled("Input:", std::string(echo), kInspectColumn) +
                      Labelled("Read as:", ReadAsName(input.kind), kInspectColumn) +
                      Labelled("Rounding:", RoundingName(options.rounding), kInspectColumn);
    if (options.overflow == Overflow::saturate)
        out += Labelled("Overflow policy:", OverflowChoiceText(options.overflow), kInspectColumn);
    out += "\n";
    std::vector<std::vector<std::string>> cells{{kFormatColumns.begin(), kFormatColumns.end()}};
    const FormatGroup* group = nullptr;
    for (const FormatRowView& row : rows) {
        if (row.group != group && row.group != nullptr) {
            // Each group under its title, the groups a blank line apart.
            cells.push_back({(group != nullptr ? "\n" : "") + std::string(row.group->title)});
            group = row.group;
        }
        cells.emplace_back(row.cells.begin(), row.cells.end());
        if (!options.exact) continue;
        for (std::size_t c = 0; c < kFormatColumnCount; ++c) {
            if (!row.exact[c].empty()) cells.back()[c] = row.exact[c];
        }
    }
    out += AlignedTable(cells);
    return out;
}

}  // namespace

std::string AllFormatsReport(const InspectorInput& input, std::string_view echo, const Options& options) {
    const std::vector<FormatRowView> rows =
        AllFormatsRows(SummarizeAllFormats({options.rounding, options.overflow}, input));
    return options.json ? json_report(input, echo, options, rows) : table_report(input, echo, options, rows);
}

}  // namespace tavolix::cli
