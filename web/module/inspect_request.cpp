#include "inspect_request.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "inspect.hpp"
#include "json.hpp"
#include "output.hpp"
#include "pattern_bits.hpp"
#include "tavolix/inspection/code_table.hpp"
#include "tavolix/inspection/inspection_view.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix::web {
namespace {

using cli::JsonObject;
using cli::JsonString;

// The table of every code: not asked for, whole, or only which of its
// codes is inspected (for a view that has the table already).
enum class Codes { none, whole, chosen };

// The formats are kept here by value: a description ("e4m3,bias=8") is no
// preset to point at, and the input read keeps a pointer to its format.
struct Request {
    // A view into the caller's request, not a copy, so those bytes must stay in place until the
    // answer is written.
    std::string_view text;
    FloatFormat format = kBinary64;
    std::optional<FloatFormat> pattern_format;  // none: format
    Rounding rounding = Rounding::nearest_even;
    Overflow overflow = Overflow::format;
    InputReading reading = InputReading::any;
    ViewChoices choices;
    bool all_formats = false;
    Codes codes = Codes::none;
};

InspectAnswer failure(int status, const char* code, const std::string& message) {
    // The error is finished JSON and goes in through add, which writes it as it is; add_string
    // would quote it into a string.
    const std::string error = JsonObject{}.add_string("code", code).add_string("message", message).text();
    return {status, JsonObject{}.add_bool("accepted", false).add("error", error).text()};
}

InspectAnswer bad_request(const std::string& what, std::string_view value) {
    // JsonString quotes the value here and add_string escapes the whole message again, so the
    // reader still sees the value in quotes once the answer is parsed.
    return failure(2, "bad_request", what + ": " + JsonString(value));
}

// "0", "1" or nothing (0).
std::optional<bool> switch_named(std::string_view value) {
    // Any other word gives no value rather than false, so a caller can refuse it or, as for codes,
    // look for a third word.
    if (value == "1") return true;
    if (value == "0" || value.empty()) return false;
    return std::nullopt;
}

std::optional<InputReading> reading_named(std::string_view name) {
    if (name == "any" || name.empty()) return InputReading::any;
    if (name == "hex") return InputReading::pattern;
    if (name == "dec") return InputReading::decimal;
    return std::nullopt;
}

// The request's fields, or the answer that says which one is wrong.
std::optional<InspectAnswer> read_request(std::string_view fields, Request& r) {
    // A field's value is all of it: a key met again is another field smuggled
    // in through a value that held the separator, never a later word on it.
    std::vector<std::string_view> keys;
    while (!fields.empty()) {
        const std::size_t end = fields.find('\0');
        std::string_view field = fields.substr(0, end);
        const std::size_t equals = field.find('=');
        if (equals == std::string_view::npos) return bad_request("not a key=value field", field);
        const std::string_view key = field.substr(0, equals);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return bad_request("a key given twice", key);
        keys.push_back(key);
        if (key == "text") {
            r.text = fields.substr(equals + 1);  // the rest, whatever it holds
            return std::nullopt;
        }
        const std::string_view value = field.substr(equals + 1);
        fields.remove_prefix(end == std::string_view::npos ? fields.size() : end + 1);
        if (key == "format" || (key == "pattern_format" && !value.empty())) {
            // The engine's own words for a name it does not take: they say
            // what a description looks like.
            ParsedFormat parsed = ParseFormat(value);
            if (!parsed.format) return failure(2, "bad_request", parsed.error);
            (key == "format" ? r.format : r.pattern_format.emplace()) = *parsed.format;
        } else if (key == "pattern_format") {
            r.pattern_format.reset();
        } else if (key == "overflow") {
            const std::optional<Overflow> overflow = OverflowNamed(value);
            if (!overflow) return bad_request("unknown overflow policy (format or saturate)", value);
            r.overflow = *overflow;
        } else if (key == "rounding") {
            const std::optional<Rounding> rounding = RoundingNamed(value);
            if (!rounding) return bad_request("unknown rounding", value);
            r.rounding = *rounding;
        } else if (key == "read") {
            const std::optional<InputReading> reading = reading_named(value);
            if (!reading) return bad_request("unknown reading (any, hex or dec)", value);
            r.reading = *reading;
        } else if (key == "dialect") {
            r.choices.dialect = DialectNamed(value);
            if (!value.empty() && !r.choices.dialect) return bad_request("unknown dialect", value);
        } else if (key == "order") {
            r.choices.order = ByteOrderNamed(value);
            if (!value.empty() && !r.choices.order) return bad_request("unknown byte order (big or little)", value);
        } else if (key == "separator") {
            if (value != "." && value != ",") return bad_request("the separator is '.' or ','", value);
            r.choices.decimal_point = value.front();
        } else if (key == "all_formats") {
            const std::optional<bool> on = switch_named(value);
            if (!on) return bad_request("all_formats is 0 or 1", value);
            r.all_formats = *on;
        } else if (key == "codes") {
            const std::optional<bool> on = switch_named(value);
            if (!on && value != "chosen") return bad_request("codes is 0, 1 or chosen", value);
            r.codes = !on ? Codes::chosen : *on ? Codes::whole : Codes::none;
        } else {
            return bad_request("unknown key", key);
        }
    }
    return std::nullopt;
}

// Elements written onto the end of `out`, each by write(out, element).
template <class Items, class Write>
void write_array(std::string& out, const Items& items, Write write) {
    // Only appends, so arrays and objects can nest in one buffer. Each call of write must add
    // exactly one JSON value, as the commas are put here.
    out += '[';
    bool first = true;
    for (const auto& item : items) {
        if (!first) out += ", ";
        first = false;
        write(out, item);
    }
    out += ']';
}

// The same as a text of its own, each element's JSON given by write(element).
template <class Items, class Write>
std::string json_array(const Items& items, Write write) {
    std::string out;
    write_array(out, items, [&write](std::string& to, const auto& item) { to += write(item); });
    return out;
}

std::string quoted(const std::string& text) { return JsonString(text); }

// How many digits a whole text holds, for the view's "show all" choice.
std::string digit_count(const std::string& whole) {
    // Digits of an exponent count too, while signs, points and letters do not: "-1.25e-3" gives 4.
    return DecimalText(std::count_if(whole.begin(), whole.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

void write_item(std::string& out, const ViewItem& item) {
    JsonObject object(out);
    object.add_string("key", item.key).add_string("label", item.label);
    object.add_string("group", ItemGroupName(item.group)).add_string("group_title", ItemGroupTitle(item.group));
    object.add_string("text", item.text);
    if (!item.exact.empty()) object.add_string("exact", item.exact).add_string("digits", digit_count(item.exact));
    // A plain text item without a value of its own leaves the member out; any other kind has it
    // even when item.value is empty.
    if (item.kind != ItemValue::text || !item.value.empty()) object.add("value", cli::InspectionItemJson(item));
    if (!item.for_people) object.add_bool("for_people", false);
    object.end();
}

// The byte order chooser's first entry, which follows the dialect.
std::string own_order_shown(Dialect dialect) {
    return std::string("The dialect's own: ") + ByteOrderShown(DefaultByteOrder(dialect));
}

void write_text(std::string& out, std::string_view text) { cli::AppendJsonString(out, text); }

void write_lines(std::string& out, const DataLinesView& lines) {
    JsonObject object(out);
    // add_written puts the key, then hands the buffer to the callback, which must append one JSON
    // value. Long arrays are thus not built apart and copied in.
    object.add_string("label", kDataLinesLabel)
        .add_string("note_label", kNoteLabel)
        .add_string("dialect", DialectName(lines.dialect))
        .add_string("order", ByteOrderName(lines.order))
        .add_string("own_order", own_order_shown(lines.dialect))
        .add_written("lines", [&](std::string& to) { write_array(to, lines.lines, write_text); })
        .add_written("notes", [&](std::string& to) { write_array(to, lines.notes, write_text); })
        .end();
}

void write_formats(std::string& out, const InspectorInput& input, const Request& r) {
    const std::vector<FormatRowView> rows = AllFormatsRows(SummarizeAllFormats({r.rounding, r.overflow}, input));
    const auto write_row = [&r](std::string& to, const FormatRowView& row) {
        std::array<std::string, kFormatColumnCount> digits;
        for (std::size_t c = 0; c < digits.size(); ++c)
            digits[c] = row.exact[c].empty() ? "" : digit_count(row.exact[c]);
        JsonObject object(to);
        object.add_string("format", row.summary.format.name)
            .add_written("group",
                         [&row](std::string& at) {
                             if (row.group != nullptr)
                                 write_text(at, row.group->name);
                             else
                                 at += "null";
                         })
            .add_bool("chosen", SameEncoding(row.summary.format, r.format))
            .add_written("cells", [&row](std::string& at) { write_array(at, row.cells, write_text); })
            .add_written("exact", [&row](std::string& at) { write_array(at, row.exact, write_text); })
            .add_written("digits", [&digits](std::string& at) { write_array(at, digits, write_text); })
            .end();
    };
    const auto write_group = [](std::string& to, const FormatGroup& group) {
        JsonObject(to).add_string("name", group.name).add_string("title", group.title).end();
    };
    JsonObject(out)
        .add_written("columns", [](std::string& to) { write_array(to, kFormatColumns, write_text); })
        .add_written("groups", [&](std::string& to) { write_array(to, FormatGroups(), write_group); })
        .add_written("rows", [&](std::string& to) { write_array(to, rows, write_row); })
        .end();
}

// Every code of a narrow format, each with the text that inspects it, and
// the code inspected, where there is one: its index, and its row marked.
// Only the index where the view has the rows already.
std::string codes_json(const FloatFormat& format, const Inspection* in, Codes codes) {
    // This answer comes first for whole and chosen alike, so a reader must look for "none" before
    // it expects an index.
    if (!HasCodeTable(format)) return JsonObject{}.add_string("none", NoCodeTableText(format)).text();
    // There is nothing to mark when the text was refused (no inspection) or when the number has no
    // code in the format. The null test must stay first.
    const bool marked = in != nullptr && !in->no_code;
    JsonObject object;
    // The rows count the codes, which sit above a container's padding.
    const UInt128 code = marked ? in->bits >> format.padding_bits : UInt128{};
    // Bits 20 with two padding bits give index 20 >> 2 = 5. The low half of the 128 bits is
    // enough, since only narrow formats get this far.
    object.add("chosen", marked ? DecimalText(static_cast<std::int64_t>(code.lo)) : "null");
    if (codes == Codes::chosen) return object.text();
    const auto row_json = [&](const CodeRow& row) {
        JsonObject object;
        object.add("cells", json_array(row.cells, quoted));
        if (!row.exact_value.empty()) object.add_string("exact_value", row.exact_value);
        object.add_string("input", CodeInputText(format, row.code));
        if (marked && row.code == in->bits) object.add_bool("chosen", true);
        return object.text();
    };
    return object.add("columns", json_array(kCodeColumns, [](const char* column) { return JsonString(column); }))
        .add("rows", json_array(CodeTableRows(format), row_json))
        .text();
}

// An object's members without its braces, to sit in a larger object.
std::string members(const std::string& object) { return object.substr(1, object.size() - 2); }

}  // namespace

namespace {

std::string choices_json(Dialect dialect) {
    const auto shown = [](const char* name, const std::string& words) {
        return JsonObject{}.add_string("name", name).add_string("shown", words).text();
    };
    const auto format_json = [&shown](const FloatFormat* f) {
        const std::string alias = f->alias;
        return shown(f->name, alias == f->name ? f->name : std::string(f->name) + " (" + alias + ")");
    };
    const auto group_json = [&](const FormatGroup& group) {
        return JsonObject{}
            .add_string("name", group.name)
            .add_string("title", group.title)
            .add("formats", json_array(group.formats, format_json))
            .text();
    };
    const auto rounding_json = [&shown](const RoundingChoice& r) { return shown(r.name, r.shown); };
    const auto overflow_json = [&shown](Overflow overflow) {
        return shown(OverflowName(overflow), OverflowChoiceText(overflow));
    };
    const auto dialect_json = [&shown](const DialectChoice& d) { return shown(d.name, d.shown); };
    std::vector<std::string> orders{shown("", own_order_shown(dialect))};
    for (const ByteOrder order : {ByteOrder::big, ByteOrder::little})
        orders.push_back(shown(ByteOrderName(order), ByteOrderShown(order)));
    return JsonObject{}
        .add("formats", json_array(ProcessorFormats(), format_json))
        .add("groups", json_array(FormatGroups(), group_json))
        .add("roundings", json_array(Roundings(), rounding_json))
        .add("overflows", json_array(std::array{Overflow::format, Overflow::saturate}, overflow_json))
        .add("dialects", json_array(Dialects(), dialect_json))
        .add_string("default_dialect", DialectName(kDefaultDialect))
        .add("orders", json_array(orders, [](const std::string& order) { return order; }))
        .text();
}

}  // namespace

std::string ChoicesJson(std::string_view dialect_name) {
    // The same for every answer of a dialect: made once per dialect, not at
    // every keystroke.
    static const std::vector<std::string> by_dialect = [] {
        std::vector<std::string> all;
        // Kept in the order of Dialects(), because the search below uses the index of a dialect
        // there to find its text here.
        for (const DialectChoice& d : Dialects()) all.push_back(choices_json(d.dialect));
        return all;
    }();
    // An unknown name falls back to the default, whereas the dialect field of an inspection is
    // refused.
    const Dialect dialect = DialectNamed(dialect_name).value_or(kDefaultDialect);
    for (std::size_t i = 0; i < Dialects().size(); ++i) {
        if (Dialects()[i].dialect == dialect) return by_dialect[i];
    }
    return choices_json(dialect);
}

InspectAnswer AnswerInspect(std::string_view fields) {
    Request r;
    if (std::optional<InspectAnswer> wrong = read_request(fields, r)) return *wrong;
    const FloatFormat& pattern_format = r.pattern_format ? *r.pattern_format : r.format;
    const std::optional<InspectorInput> input = ReadInspectorInput(pattern_format, r.text, r.reading);
    if (!input) {
        // The codes do not hang on the text: a view of them stays filled
        // while the number is being typed.
        const Refusal refusal = RefusalOf(pattern_format, r.text, r.reading);
        InspectAnswer refused = failure(1, refusal.code, refusal.message);
        if (r.codes != Codes::none)
            refused.json = "{" + members(refused.json) + ", \"codes\": " + codes_json(r.format, nullptr, r.codes) + "}";
        return refused;
    }
    const Inspection in = Inspect(r.format, {r.rounding, r.overflow}, *input);
    const std::vector<ViewItem> items = InspectionItems(in, *input, r.choices);
    const DataLinesView lines = InspectionLines(in, r.choices);
    // A number the format has no code for (a NaN where it has none) has no bits.
    std::string pattern;  // {"bits", "fields"}
    if (!PatternBitsJson(r.format, in.hex, pattern)) pattern = R"({"bits": "", "fields": []})";
    // Room for the answer of the widest format with its longest texts
    // shortened, written in one buffer.
    constexpr std::size_t kTypicalAnswer = 8192;
    std::string json;
    json.reserve(kTypicalAnswer);
    JsonObject answer(json);
    answer.add_bool("accepted", true)
        .add_string("format", r.format.name)
        .add_string("pattern_format", pattern_format.name)
        .add_string("read_as", ReadAsName(input->kind))
        .add_string("hex", in.hex)
        .add_written("items", [&items](std::string& out) { write_array(out, items, write_item); });
    json += ", ";
    json += members(pattern);
    answer.add_written("lines", [&lines](std::string& out) { write_lines(out, lines); });
    if (r.all_formats) answer.add_written("formats", [&](std::string& out) { write_formats(out, *input, r); });
    if (r.codes != Codes::none) answer.add("codes", codes_json(r.format, &in, r.codes));
    answer.end();
    return {0, std::move(json)};
}

}  // namespace tavolix::web
