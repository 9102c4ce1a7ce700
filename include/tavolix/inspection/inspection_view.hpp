// What an inspection shows, decided once for every face: the ordered items
// with their labels and texts, the data lines with their byte order, and the
// rows of the side-by-side table of every format. The command line, the
// windows and the page lay these out and compose no text of their own.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tavolix/inspection/dialects.hpp"
#include "tavolix/inspection/inspection.hpp"
#include "tavolix/legacy/decimal_separator.hpp"
#include "tavolix/legacy/progs_line.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

// The choices a view makes beside the number, format and rounding.
struct ViewChoices {
    DecimalSeparator decimal_point;  // of the 15-digit texts; '.' unless chosen
    std::optional<Dialect> dialect;  // none: kDefaultDialect
    std::optional<ByteOrder> order;  // none: the dialect's target's memory order
    LinePieces pieces;               // of the main window's line
};

// One default for every face: NASM, whose lines every x86 programmer reads.
inline constexpr Dialect kDefaultDialect = Dialect::nasm;

// Byte lists of every dialect but the main window's line lie as the target
// holds them in memory: little-endian for x86 and for AVR (and C on either).
// The main window's line keeps its big-endian bytes, which its users paste.
TAVOLIX_API ByteOrder DefaultByteOrder(Dialect dialect);

// Where a view puts an item.
enum class ItemGroup { input, pattern, value, error, neighbours, code };
TAVOLIX_API const char* ItemGroupName(ItemGroup group);   // "input", "pattern", ...
TAVOLIX_API const char* ItemGroupTitle(ItemGroup group);  // "Input", "Pattern", ...

// What a machine-readable form (JSON) makes of an item: a string (`value`
// where one is given, else the whole text), `value` as a number or a
// boolean, or null (an item the number has no text for).
enum class ItemValue { text, number, null, boolean };

struct ViewItem {
    // Provided, so that a new item is not zeroed whole before its members
    // are set (a fifth of laying out a narrow format's inspection).
    ViewItem() {}            // NOLINT(modernize-use-equals-default)
    const char* key = "";    // stable; the JSON key
    const char* label = "";  // the same words in every face
    ItemGroup group = ItemGroup::value;
    std::string text;   // as shown: whole, or shortened where the whole runs long
    std::string exact;  // the whole text where `text` is shortened; empty otherwise
    ItemValue kind = ItemValue::text;
    std::string value;       // the JSON value where it is not the whole text
    bool pending = false;    // the full inspection is still being worked out
    bool for_people = true;  // false: in machine-readable forms only
    // The whole text: what a copy takes.
    const std::string& whole() const { return exact.empty() ? text : exact; }
};

// The items of an inspection, in the order every view shows them. An
// inspection from InspectShortTexts gives its slow items as pending.
TAVOLIX_API std::vector<ViewItem> InspectionItems(const Inspection& in, const InspectorInput& input,
                                                  const ViewChoices& choices);

// The data lines of the pattern in the chosen dialect and byte order.
struct DataLinesView {
    Dialect dialect = kDefaultDialect;
    ByteOrder order = ByteOrder::little;
    std::vector<std::string> lines;
    // Beside the lines: the byte order of their byte lists, and why a
    // line a reader may look for is missing.
    std::vector<std::string> notes;
};
TAVOLIX_API DataLinesView InspectionLines(const Inspection& in, const ViewChoices& choices);

// A row of the side-by-side table of every format: a cell for each of
// kFormatColumns, shortened where the whole runs long, and the summary it
// is made from, for machine-readable forms. The error cells say "-" where
// there is no error (the format of the pattern typed, values that are not
// numbers), "overflow" after an overflow, and mark errors worked out from
// the first digits typed only.
inline constexpr std::size_t kFormatColumnCount = 5;
inline constexpr std::array<const char*, kFormatColumnCount> kFormatColumns{"Format", "Hex", "Shortest",
                                                                            "Error in ulps", "Relative error"};
struct FormatRowView {
    const FormatGroup* group = nullptr;  // the preset's group; none for another format
    std::array<std::string, kFormatColumnCount> cells;
    std::array<std::string, kFormatColumnCount> exact;  // the whole text where the cell's is shortened
    FormatSummary summary;
};
TAVOLIX_API std::vector<FormatRowView> AllFormatsRows(std::vector<FormatSummary> summaries);

// The overflow policies as every face's chooser offers them, the format's
// own first: "The format's own: infinity or NaN", "Saturate to the largest
// finite value".
TAVOLIX_API const char* OverflowChoiceText(Overflow overflow);

// The label of the data lines, and of the notes beside them, in every face.
inline constexpr const char* kDataLinesLabel = "Data lines";
inline constexpr const char* kNoteLabel = "Note";

// A decimal text cut to its first `digits` significant digits, with "…"
// where digits were dropped, when it is longer than kShortTextLength
// characters: positional from 10^-5 up ("0.022353917566107936706…"),
// scientific beyond ("4.9406564584124654417…e-324"). As it is when short
// enough or not a positional decimal.
inline constexpr std::size_t kShortTextLength = 60;  // 0.1's exact value as a double (57) stays whole
// An error needs few digits; an exact value enough to show where a wide
// format's value departs from the number (binary128 holds 34 digits).
inline constexpr std::size_t kShortErrorDigits = 20;
inline constexpr std::size_t kShortValueDigits = 40;
TAVOLIX_API std::string ShortDecimalText(std::string_view text, std::size_t digits = kShortErrorDigits);

// The sentence that says how a text was read: "a decimal number, rounded
// to binary64 nearest-even".
TAVOLIX_API std::string ReadingText(const InspectorInput& input, const FloatFormat& shown_in, Rounding rounding);

// Why a text was not read, for people: what the reading pinned expects, and
// what the inspector reads; a text holding a NUL or a line break is told so.
struct Refusal {
    const char* code;  // "not_a_number", "not_hex_digits", "not_decimal"
    std::string message;
};
TAVOLIX_API Refusal RefusalOf(const FloatFormat& format, std::string_view text, InputReading reading);

}  // namespace tavolix
