// The .npy header as NumPy's _write_array_header and _wrap_header write it:
// the dict's keys sorted, each value as Python's repr, spaces for the axis
// that may grow, then spaces and a newline up to a multiple of
// ARRAY_ALIGN bytes.
#include <string>

#include "buffer/tensor_file_parts.hpp"

namespace tavolix {
namespace {

constexpr std::size_t kArrayAlign = 64;           // ARRAY_ALIGN
constexpr std::size_t kGrowthAxisMaxDigits = 21;  // GROWTH_AXIS_MAX_DIGITS: len(str(8 * 2**64 - 1))
constexpr std::size_t kMagicBytes = 8;            // "\x93NUMPY", major, minor
constexpr std::size_t kVersion1LengthBytes = 2;
constexpr std::size_t kVersion2LengthBytes = 4;
constexpr std::uint64_t kVersion1MaxLength = 0xFFFF;

// A descr as np.save writes one: an optional byte order, a kind letter,
// digits, and a datetime's unit in brackets; nothing Python's repr would
// quote differently.
bool PlainDescr(std::string_view descr) {
    std::size_t i = 0;
    if (i < descr.size() && (descr[i] == '<' || descr[i] == '>' || descr[i] == '|' || descr[i] == '=')) ++i;
    if (i >= descr.size() || !((descr[i] >= 'a' && descr[i] <= 'z') || (descr[i] >= 'A' && descr[i] <= 'Z')))
        return false;
    ++i;
    const std::size_t digits = i;
    while (i < descr.size() && descr[i] >= '0' && descr[i] <= '9') ++i;
    if (i == digits) return false;
    if (i == descr.size()) return true;
    if (descr[i] != '[' || descr.back() != ']') return false;
    for (std::size_t k = i + 1; k + 1 < descr.size(); ++k)
        if (!((descr[k] >= 'a' && descr[k] <= 'z') || (descr[k] >= 'A' && descr[k] <= 'Z') ||
              (descr[k] >= '0' && descr[k] <= '9')))
            return false;
    return descr.size() > i + 2;
}

}  // namespace

std::vector<std::uint8_t> NpyHeader(std::string_view descr, std::span<const std::uint64_t> shape, bool fortran_order) {
    if (!PlainDescr(descr)) return {};
    std::string dict = "{'descr': '" + std::string(descr) +
                       "', 'fortran_order': " + (fortran_order ? "True" : "False") + ", 'shape': (";
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (i > 0) dict += ", ";
        dict += DecimalText(shape[i]);
    }
    dict += shape.size() == 1 ? ",), }" : "), }";
    if (!shape.empty()) {
        const std::size_t digits = DecimalText(fortran_order ? shape.back() : shape.front()).size();
        dict.append(kGrowthAxisMaxDigits - digits, ' ');
    }
    const std::size_t with_newline = dict.size() + 1;
    std::size_t length_bytes = kVersion1LengthBytes;
    std::size_t padding = kArrayAlign - (kMagicBytes + length_bytes + with_newline) % kArrayAlign;
    int major = 1;
    // NumPy's fallback for a header beyond 1.0's 16-bit length; only a
    // structured dtype's long list needs it, none of the descrs taken here.
    if (with_newline + padding > kVersion1MaxLength) {
        major = 2;
        length_bytes = kVersion2LengthBytes;
        padding = kArrayAlign - (kMagicBytes + length_bytes + with_newline) % kArrayAlign;
    }
    const std::uint64_t length = with_newline + padding;
    std::vector<std::uint8_t> out = {0x93, 'N', 'U', 'M', 'P', 'Y', static_cast<std::uint8_t>(major), 0};
    for (std::size_t k = 0; k < length_bytes; ++k) out.push_back(static_cast<std::uint8_t>(length >> (8 * k)));
    out.insert(out.end(), dict.begin(), dict.end());
    out.insert(out.end(), padding, ' ');
    out.push_back('\n');
    return out;
}

std::string NpyDescrFor(std::string_view format, int stored_bytes, bool big_endian) {
    struct Kind {
        const char* format;
        char letter;
    };
    // NumPy's own types; every other float format is a void type of its size.
    constexpr Kind kKinds[] = {
        {"binary16", 'f'}, {"binary32", 'f'}, {"binary64", 'f'}, {"int8", 'i'},   {"int16", 'i'},  {"int32", 'i'},
        {"int64", 'i'},    {"uint8", 'u'},    {"uint16", 'u'},   {"uint32", 'u'}, {"uint64", 'u'}, {"bool", 'b'},
    };
    char letter = 'V';
    for (const Kind& k : kKinds)
        if (format == k.format) letter = k.letter;
    // One byte has no order ('|'); a void type is bytes, kept in the order written.
    const char order = stored_bytes == 1 ? '|' : (big_endian && letter != 'V' ? '>' : '<');
    return std::string(1, order) + letter + DecimalText(static_cast<std::uint64_t>(stored_bytes));
}

}  // namespace tavolix
