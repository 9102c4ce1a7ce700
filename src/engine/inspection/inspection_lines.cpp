// The data lines of an inspection, the dialects the views offer, and the
// rows of the table of every format.
#include <array>

#include "tavolix/format/binary64.hpp"
#include "tavolix/inspection/inspection_view.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/legacy/format_dec.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {
namespace {

std::string byte_order_note(ByteOrder order) {
    return order == ByteOrder::little
               ? "Byte lists little-endian: the lowest byte first, as x86 and AVR hold the number in memory"
               : "Byte lists big-endian: the highest byte first, as the pattern's hex digits read";
}

// 4-bit codes pack two to a byte: where this one sits, as the first of a pair.
std::string nibble_order_note(ByteOrder order) {
    return order == ByteOrder::little
               ? "Two codes to a byte: this one in the low nibble, the first of a pair (little order)"
               : "Two codes to a byte: this one in the high nibble, the first of a pair (big order)";
}

}  // namespace

const char* OverflowChoiceText(Overflow overflow) {
    return overflow == Overflow::saturate ? "Saturate: largest finite" : "Format's own: infinity or NaN";
}

ByteOrder DefaultByteOrder(Dialect dialect) { return dialect == Dialect::window ? ByteOrder::big : ByteOrder::little; }

DataLinesView InspectionLines(const Inspection& in, const ViewChoices& choices) {
    const FloatFormat& format = in.format;
    DataLinesView view;
    view.dialect = choices.dialect.value_or(kDefaultDialect);
    if (view.dialect == Dialect::window && !SameEncoding(format, kBinary64)) {
        view.notes.push_back(std::string("The main window's line holds doubles only: ") + Dialects().front().shown +
                             " lines instead");
        view.dialect = kDefaultDialect;
    }
    view.order = choices.order.value_or(DefaultByteOrder(view.dialect));
    // A number the format has no code for (a NaN where it has none) has no
    // bits to lay down: any line would be another number's.
    if (in.no_code) return view;
    if (view.dialect == Dialect::window) {
        // The main window's line, with its pieces and its own comment.
        const std::string comment = FormatDEC(binary64::value_of(in.bits.lo), choices.decimal_point);
        view.lines = DialectLines(ImageFromBits(in.bits.lo), view.dialect, view.order, choices.pieces, comment);
    } else {
        // The comment names the value: exactly, where that is short.
        view.lines = PatternDataLines(format, in.bits, view.dialect, view.order, NamedValueText(format, in.bits));
    }
    if (HasByteList(format, view.dialect)) {
        view.notes.push_back(format.width <= 4 ? nibble_order_note(view.order) : byte_order_note(view.order));
    }
    if (IsNoncanonicalClass(in.kind)) {
        const std::string name = FloatClassName(in.kind);
        std::string article = IndefiniteArticle(name);
        article[0] = static_cast<char>(article[0] - 'a' + 'A');  // the note's first word
        view.notes.push_back(article + " " + name +
                             ": no arithmetic makes it and no literal gives it back, so only its bits are given");
    }
    return view;
}

std::vector<FormatRowView> AllFormatsRows(std::vector<FormatSummary> summaries) {
    enum { kFormat, kHex, kShortest, kUlps, kRelative };
    std::vector<FormatRowView> rows;
    rows.reserve(summaries.size());
    for (FormatSummary& summary : summaries) {
        FormatRowView row;
        row.summary = std::move(summary);
        const FormatSummary& s = row.summary;
        row.group = GroupOf(s.format);
        row.cells[kFormat] = s.format.name;
        if (s.no_code) {
            row.cells[kHex] = "-";
            row.cells[kShortest] = "no NaN";
            row.cells[kUlps] = row.cells[kRelative] = "-";
            rows.push_back(std::move(row));
            continue;
        }
        row.cells[kHex] = s.hex;
        row.cells[kShortest] = s.shortest;
        if (s.overflow) {
            row.cells[kUlps] = row.cells[kRelative] = "overflow";
        } else if (s.error && !s.error->absolute.empty()) {
            // A mark on errors worked out from the first digits typed only,
            // and on a number beyond the largest finite one held as it.
            const std::string mark =
                std::string(s.error->exact ? "" : " (first digits)") + (s.saturated ? " (saturated)" : "");
            row.cells[kUlps] = ShortDecimalText(s.error->ulps) + mark;
            if (row.cells[kUlps] != s.error->ulps) row.exact[kUlps] = s.error->ulps;
            row.cells[kRelative] = (s.error->relative.empty() ? "not defined" : s.error->relative) + mark;
        } else {
            row.cells[kUlps] = row.cells[kRelative] = "-";
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace tavolix
