// What a view of a buffer shows of each element: a row of texts under the
// keys every face uses, the elements a filter keeps, and the summary of the
// whole buffer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tavolix/buffer/element_stream.hpp"
#include "tavolix/buffer/element_type.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/format/float_pattern.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

// One row: `index`, `offset` (of the element's byte; a 4-bit code's
// `nibble` tells which half), `hex` (the pattern's digits), `class`
// (FloatClassName's words; "integer" and "bool" for those), `shortest` (the
// shortest text that reads back; an integer's decimal digits) and, when
// asked, `exact`. A pattern that is no code of the format (bits in TF32's
// padding, a 6-bit code's byte with its top bits set) has class "not a code"
// and no texts.
struct BufferRow {
    std::uint64_t index = 0;
    std::uint64_t offset = 0;
    int nibble = 0;
    UInt128 bits;
    std::string hex;
    const char* class_name = "";
    std::string shortest;
    std::string exact;
};
inline constexpr const char* kNotACode = "not a code";

// Fills `row` for the element, reusing its strings' room.
TAVOLIX_API void FillRow(const ElementType& type, const Element& element, bool with_exact, BufferRow& row);

// FillRow for a pass over many elements of one type, as a dump makes: what
// the type alone decides (its format's shortest writer) is chosen once, and
// the hex digits and the shortest text are written into the room the row's
// strings already have, so that once they have grown a row of a float or an
// integer costs no allocation (the exact text, when asked, still does).
// fill() gives the row FillRow gives.
class TAVOLIX_API RowWriter {
public:
    explicit RowWriter(const ElementType& type);
    void fill(const Element& element, bool with_exact, BufferRow& row) const;

    // fill() in two halves, for a face that writes its rows straight into
    // its output: the row with its shortest text left empty, and that text
    // written at `out` (room for kShortestTextCapacity characters), which is
    // what fill() puts in row.shortest; gives its end.
    void fill_without_shortest(const Element& element, bool with_exact, BufferRow& row) const;
    char* write_shortest(const Element& element, char* out) const;

private:
    ElementType type_;
    // The format's own writer for floating types (ShortestWriterFor), the general one until chosen.
    ShortestTextWriter shortest_ = WriteShortestText;
};

// Which elements a view keeps: every one, those of a kind, or the numbers
// within a range.
enum class FilterKind : unsigned char { all, nan, infinity, subnormal, zero, normal, finite, range };
struct ValueFilter {
    FilterKind kind = FilterKind::all;
    // range: the least and the greatest pattern of the format within it
    // (the ends rounded inward into the format), an end left out being open
    // (infinities lie within on that side only); empty when no number lies
    // within.
    bool empty_range = false;
    bool low_open = true, high_open = true;
    UInt128 low, high;
};
struct ParsedFilter {
    std::optional<ValueFilter> filter;
    std::string error;
};
// "nan", "inf", "subnormal", "zero", "normal", "finite", or a range "A..B" of
// decimal numbers, either end left out for no bound ("..0", "1e3..").
TAVOLIX_API ParsedFilter ParseValueFilter(std::string_view text, const FloatFormat& format);
TAVOLIX_API bool FilterKeeps(const ValueFilter& filter, const FloatFormat& format, UInt128 bits);

// The order of the values of two patterns that hold numbers (ValueOf):
// negative, zero or positive as a < b, a == b (the zeros are equal), a > b.
TAVOLIX_API int CompareValues(const FloatFormat& format, UInt128 a, UInt128 b);

// The summary of a buffer of floating elements: how many of each class,
// the smallest and the largest number, and where the first NaNs and
// infinities are.
inline constexpr int kFloatClassCount = 11;     // FloatClass's members
inline constexpr std::size_t kPlacesKept = 16;  // indices of NaNs and infinities kept, a screenful
struct BufferSummary {
    std::uint64_t count = 0;
    std::array<std::uint64_t, kFloatClassCount> per_class{};  // by FloatClass
    std::uint64_t not_codes = 0;
    std::optional<Element> smallest, largest;                  // the first of equal values
    std::vector<std::uint64_t> nan_indices, infinity_indices;  // the first kPlacesKept
    std::uint64_t nans = 0, infinities = 0;
};

class TAVOLIX_API SummaryBuilder {
public:
    explicit SummaryBuilder(const FloatFormat& format) : format_(format) {}
    void add(const Element& element);
    const BufferSummary& summary() const { return summary_; }

private:
    FloatFormat format_;
    BufferSummary summary_;
};

}  // namespace tavolix
