#include "code_table_report.hpp"

#include <vector>

#include "output.hpp"
#include "tavolix/inspection/code_table.hpp"
#include "text_table.hpp"

namespace tavolix::cli {
namespace {

const std::string& whole_value(const CodeRow& row) {
    if (row.exact_value.empty()) return row.cells[2];
    return row.exact_value;
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, its
// quotes doubled. The cells hold none today; the rule keeps it so.
std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string csv(const std::vector<CodeRow>& rows) {
    std::string out;
    for (std::size_t c = 0; c < kCodeColumnCount; ++c) out += (c == 0 ? "" : ",") + csv_field(kCodeColumns[c]);
    out += "\r\n";
    for (const CodeRow& row : rows) {
        out += csv_field(row.cells[0]) + "," + csv_field(row.cells[1]) + "," + csv_field(whole_value(row)) + "," +
               csv_field(row.cells[3]) + "\r\n";
    }
    return out;
}

std::string json(const FloatFormat& format, const std::vector<CodeRow>& rows) {
    std::string codes = "[";
    for (const CodeRow& row : rows) {
        if (codes.size() > 1) codes += ", ";
        codes += JsonObject{}
                     .add_string("code", row.cells[0])
                     .add_string("bits", row.cells[1])
                     .add_string("value", whole_value(row))
                     .add_string("class", row.cells[3])
                     .text();
    }
    return JsonObject{}.add_string("format", format.name).add("codes", codes + "]").line();
}

std::string text(const FloatFormat& format, const std::vector<CodeRow>& rows, bool exact) {
    std::vector<std::vector<std::string>> cells{{kCodeColumns.begin(), kCodeColumns.end()}};
    for (const CodeRow& row : rows) {
        cells.emplace_back(row.cells.begin(), row.cells.end());
        if (exact) cells.back()[2] = whole_value(row);
    }
    return Labelled("Format:", format.name, kInspectColumn) + "\n" + AlignedTable(cells);
}

}  // namespace

std::string CodeTableReport(const Options& options) {
    const std::vector<CodeRow> rows = CodeTableRows(options.format);
    if (options.json) return json(options.format, rows);
    if (options.csv) return csv(rows);
    return text(options.format, rows, options.exact);
}

}  // namespace tavolix::cli
