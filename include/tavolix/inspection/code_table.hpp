// The table of every code of a narrow format, as people print and pin it up
// beside their work: each code's hex digits, its bits by field, its exact
// value and its class. Every face lays these rows out as they are.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "tavolix/format/float_pattern.hpp"
#include "tavolix/format/formats.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

// Up to 256 rows: a page can show them and a person can read them; wider
// formats have too many codes to list.
inline constexpr int kCodeTableMaxBits = 8;

inline constexpr std::size_t kCodeColumnCount = 4;
inline constexpr std::array<const char*, kCodeColumnCount> kCodeColumns{"Code", "Bits", "Value", "Class"};

struct CodeRow {
    UInt128 code;
    FloatClass kind = FloatClass::zero;
    // Code ("7E"), bits by field ("0 1111 110"), value, class ("normal").
    std::array<std::string, kCodeColumnCount> cells;
    std::string exact_value;  // the whole value where the cell's is shortened (E8M0's smallest)
};

// Whether a format's codes are few enough to list: at most kCodeTableMaxBits.
constexpr bool HasCodeTable(const FloatFormat& format) { return format.code_bits() <= kCodeTableMaxBits; }

// Every code in order, 0 first; none for a format HasCodeTable refuses.
TAVOLIX_API std::vector<CodeRow> CodeTableRows(const FloatFormat& format);

// Why a format has no table, in every face's words.
TAVOLIX_API std::string NoCodeTableText(const FloatFormat& format);

// The text that inspects a row's code in a view: its hex digits after "0x"
// (PatternInputText), which read as the format's pattern.
TAVOLIX_API std::string CodeInputText(const FloatFormat& format, UInt128 code);

}  // namespace tavolix
