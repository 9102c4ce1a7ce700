#include <string>
#include <string_view>

#include "tavolix/buffer/buffer_rows.hpp"
#include "tavolix/exact/read_number.hpp"
#include "tavolix/format/float_round.hpp"

namespace tavolix {
namespace {

struct KindWord {
    const char* word;
    FilterKind kind;
};
constexpr KindWord kKinds[] = {
    {"nan", FilterKind::nan},   {"inf", FilterKind::infinity},  {"subnormal", FilterKind::subnormal},
    {"zero", FilterKind::zero}, {"normal", FilterKind::normal}, {"finite", FilterKind::finite},
};

constexpr const char* kFilterChoices =
    "--filter takes nan, inf, subnormal, zero, normal, finite or a range A..B of decimal numbers (an end may be left "
    "out)";

// One end of a range: the pattern nearest the bound on the inside, or
// `beyond` when no finite value of the format lies on that side of it.
struct End {
    bool open = true;
    bool beyond = false;
    UInt128 bits;
};

std::optional<End> read_end(std::string_view text, const FloatFormat& format, bool low) {
    End end;
    if (text.empty()) return end;
    const auto number = ParseDecimalNumber(text);
    if (!number) return std::nullopt;
    end.open = false;
    const bool negative = number->negative && !number->digits.empty();
    if (!format.has_sign && negative) {
        // Every value of an unsigned format lies above a negative bound.
        if (low)
            end.open = true;
        else
            end.beyond = true;
        return end;
    }
    RoundingFlags flags;
    // Inward: the low end up, the high end down; past the largest finite
    // value the bound lies beyond every number on that side.
    const ConversionPolicy inward{low ? Rounding::up : Rounding::down, Overflow::saturate};
    end.bits = DecimalToFormat(format, *number, inward, &flags);
    end.beyond = flags.overflow && (low != negative);
    return end;
}

}  // namespace

ParsedFilter ParseValueFilter(std::string_view text, const FloatFormat& format) {
    ParsedFilter parsed;
    for (const KindWord& k : kKinds) {
        if (text == k.word) {
            ValueFilter filter;
            filter.kind = k.kind;
            parsed.filter = filter;
            return parsed;
        }
    }
    const std::size_t dots = text.find("..");
    if (dots == std::string_view::npos) {
        parsed.error = kFilterChoices;
        return parsed;
    }
    const auto low = read_end(text.substr(0, dots), format, true);
    const auto high = read_end(text.substr(dots + 2), format, false);
    if (!low || !high) {
        parsed.error = kFilterChoices;
        return parsed;
    }
    ValueFilter filter;
    filter.kind = FilterKind::range;
    filter.low_open = low->open;
    filter.high_open = high->open;
    filter.empty_range = low->beyond || high->beyond;
    filter.low = low->bits;
    filter.high = high->bits;
    if (!filter.empty_range && !low->open && !high->open && CompareValues(format, filter.low, filter.high) > 0)
        filter.empty_range = true;
    parsed.filter = filter;
    return parsed;
}

bool FilterKeeps(const ValueFilter& filter, const FloatFormat& format, UInt128 bits) {
    if (filter.kind == FilterKind::all) return true;
    if (!IsCodeOf(format, bits)) return false;
    const FloatClass c = ClassOf(format, bits);
    switch (filter.kind) {
        case FilterKind::all: return true;
        case FilterKind::nan: return IsNaNClass(c);
        case FilterKind::infinity: return c == FloatClass::infinity;
        case FilterKind::subnormal: return c == FloatClass::subnormal;
        case FilterKind::zero: return c == FloatClass::zero;
        case FilterKind::normal: return c == FloatClass::normal;
        case FilterKind::finite: return ValueOf(format, bits).has_value();
        case FilterKind::range: break;
    }
    if (filter.empty_range) return false;
    if (c == FloatClass::infinity) {
        // An infinity lies within a range only on a side left open.
        const bool negative = FieldsOf(format, bits).negative;
        return negative ? filter.low_open : filter.high_open;
    }
    if (!ValueOf(format, bits)) return false;
    if (!filter.low_open && CompareValues(format, bits, filter.low) < 0) return false;
    if (!filter.high_open && CompareValues(format, bits, filter.high) > 0) return false;
    return true;
}

}  // namespace tavolix
