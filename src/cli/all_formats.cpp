#include "all_formats.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "json.hpp"
#include "output.hpp"

namespace tavolix::cli {
namespace {

struct Row {
    std::string format, hex, shortest, ulps, relative, absolute;
    bool has_error = false;
    bool error_exact = true;  // false: about the first digits typed only
};

Row row_for(const FormatSummary& summary) {
    Row row{summary.format->name, summary.hex, summary.shortest, "", "", "", summary.error.has_value()};
    if (summary.error) {
        row.ulps = summary.error->ulps;
        row.relative = summary.error->relative;
        row.absolute = summary.error->absolute;
        row.error_exact = summary.error->exact;
    }
    return row;
}

std::string json_or_null(const std::string& text, bool present) { return present ? JsonString(text) : "null"; }

std::string json_report(const InspectorInput& input, const Options& options, const std::vector<Row>& rows) {
    std::string formats = "[";
    for (const Row& r : rows) {
        if (formats.size() > 1) formats += ", ";
        formats += JsonObject{}
                       .add_string("format", r.format)
                       .add_string("hex", r.hex)
                       .add_string("shortest", r.shortest)
                       .add("error_absolute", json_or_null(r.absolute, r.has_error && !r.absolute.empty()))
                       .add("error_relative", json_or_null(r.relative, r.has_error && !r.relative.empty()))
                       .add("error_ulps", json_or_null(r.ulps, r.has_error && !r.ulps.empty()))
                       .add_bool("error_exact", r.error_exact)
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

std::string table_report(const InspectorInput& input, const Options& options, const std::vector<Row>& rows) {
    std::string out = Labelled("input:", input.text, kInspectColumn) +
                      Labelled("read as:", ReadAsName(input.kind), kInspectColumn) +
                      Labelled("rounding:", RoundingName(options.rounding), kInspectColumn) + "\n";
    // The error columns say "-" for the format the input's own pattern is in
    // (no error) and for values that are not numbers.
    std::vector<std::array<std::string, 5>> cells{{"format", "hex", "shortest", "error in ulps", "relative error"}};
    for (const Row& r : rows) {
        // A mark on errors worked out from the first digits typed only.
        const std::string approximate = r.error_exact ? "" : " (first digits)";
        cells.push_back({r.format, r.hex, r.shortest, r.ulps.empty() ? "-" : r.ulps + approximate,
                         r.relative.empty() ? "-" : r.relative + approximate});
    }
    std::array<std::size_t, 5> width{};
    for (const auto& line : cells) {
        for (std::size_t c = 0; c < width.size(); ++c) width[c] = std::max(width[c], line[c].size());
    }
    for (const auto& line : cells) {
        std::string text;
        for (std::size_t c = 0; c < width.size(); ++c) {
            text += line[c];
            if (c + 1 < width.size()) text += std::string(width[c] - line[c].size() + 2, ' ');
        }
        out += text + "\n";
    }
    return out;
}

}  // namespace

std::string AllFormatsReport(const InspectorInput& input, const Options& options) {
    std::vector<Row> rows;
    for (const FormatSummary& summary : SummarizeAllFormats(options.rounding, input)) rows.push_back(row_for(summary));
    return options.json ? json_report(input, options, rows) : table_report(input, options, rows);
}

}  // namespace tavolix::cli
