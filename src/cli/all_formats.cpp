#include "all_formats.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "json.hpp"
#include "output.hpp"
#include "tavolix/inspection_view.hpp"

namespace tavolix::cli {
namespace {

// Columns on a terminal: UTF-8 continuation bytes take none ("\u2026" is one).
std::size_t columns(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string json_or_null(const std::string& text) { return text.empty() ? "null" : JsonString(text); }

std::string json_report(const InspectorInput& input, const Options& options, const std::vector<FormatRowView>& rows) {
    std::string formats = "[";
    for (const FormatRowView& row : rows) {
        const FormatSummary& s = row.summary;
        const StoredError none;
        const StoredError& error = s.error ? *s.error : none;
        if (formats.size() > 1) formats += ", ";
        formats += JsonObject{}
                       .add_string("format", s.format->name)
                       .add_string("hex", s.hex)
                       .add_string("shortest", s.shortest)
                       .add("error_absolute", json_or_null(error.absolute))
                       .add("error_relative", json_or_null(error.relative))
                       .add("error_ulps", json_or_null(error.ulps))
                       .add_bool("error_exact", error.exact)
                       .add_bool("overflow", s.overflow)
                       .text();
    }
    return JsonObject{}
        .add_string("input", input.text)
        .add_bool("accepted", true)
        .add_string("read_as", ReadAsName(input.kind))
        .add_string("rounding", RoundingName(options.rounding))
        .add("formats", formats + "]")
        .line();
}

std::string table_report(const InspectorInput& input, const Options& options, const std::vector<FormatRowView>& rows) {
    std::string out = Labelled("Input:", input.text, kInspectColumn) +
                      Labelled("Read as:", ReadAsName(input.kind), kInspectColumn) +
                      Labelled("Rounding:", RoundingName(options.rounding), kInspectColumn) + "\n";
    std::vector<std::array<std::string, kFormatColumnCount>> cells;
    cells.emplace_back();
    std::copy(kFormatColumns.begin(), kFormatColumns.end(), cells.back().begin());
    for (const FormatRowView& row : rows) {
        cells.push_back(row.cells);
        if (!options.exact) continue;
        for (std::size_t c = 0; c < kFormatColumnCount; ++c) {
            if (!row.exact[c].empty()) cells.back()[c] = row.exact[c];
        }
    }
    std::array<std::size_t, kFormatColumnCount> width{};
    for (const auto& line : cells) {
        for (std::size_t c = 0; c < width.size(); ++c) width[c] = std::max(width[c], columns(line[c]));
    }
    for (const auto& line : cells) {
        std::string text;
        for (std::size_t c = 0; c < width.size(); ++c) {
            text += line[c];
            if (c + 1 < width.size()) text += std::string(width[c] - columns(line[c]) + 2, ' ');
        }
        out += text + "\n";
    }
    return out;
}

}  // namespace

std::string AllFormatsReport(const InspectorInput& input, const Options& options) {
    const std::vector<FormatRowView> rows = AllFormatsRows(SummarizeAllFormats(options.rounding, input));
    return options.json ? json_report(input, options, rows) : table_report(input, options, rows);
}

}  // namespace tavolix::cli
