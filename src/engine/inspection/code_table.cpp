#include "tavolix/inspection/code_table.hpp"

#include "support/assert.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/inspection/inspection.hpp"
#include "tavolix/inspection/inspection_view.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {
namespace {

// The code's bits, most significant first, a space between the fields:
// "0 1111 110" for E4M3FN's 448. Padding bits have no code to show.
std::string field_bits(const FloatFormat& format, UInt128 code) {
    std::string text;
    const int fraction_end = format.padding_bits;
    const int exponent_end = fraction_end + format.significand_field_bits();
    const int sign_end = exponent_end + format.exponent_bits;
    for (int bit = format.width - 1; bit >= fraction_end; --bit) {
        if ((bit == exponent_end - 1 && format.exponent_bits > 0) || (bit == sign_end - 1 && format.has_sign)) {
            if (!text.empty()) text += ' ';
        }
        text += ((code >> bit).lo & 1U) != 0 ? '1' : '0';
    }
    return text;
}

}  // namespace

std::vector<CodeRow> CodeTableRows(const FloatFormat& format) {
    std::vector<CodeRow> rows;
    if (!HasCodeTable(format)) return rows;
    const unsigned count = 1U << format.code_bits();
    rows.reserve(count);
    for (unsigned n = 0; n < count; ++n) {
        CodeRow row;
        row.code = UInt128(n) << format.padding_bits;
        row.kind = ClassOf(format, row.code);
        const std::string exact = ExactDecimalText(format, row.code);
        row.cells = {PatternHex(format, row.code), field_bits(format, row.code),
                     ShortDecimalText(exact, kShortValueDigits), FloatClassName(row.kind)};
        if (row.cells[2] != exact) row.exact_value = exact;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string NoCodeTableText(const FloatFormat& format) {
    return std::string(format.name) + " has " + DecimalText(format.code_bits()) +
           "-bit codes: codes are listed for formats of at most " + DecimalText(kCodeTableMaxBits) + " bits";
}

std::string CodeInputText(const FloatFormat& format, UInt128 code) {
    TAVOLIX_ASSERT(IsCodeOf(format, code));
    return PatternInputText(format, code);  // "0x" and the digits: every listed format is narrow
}

}  // namespace tavolix
