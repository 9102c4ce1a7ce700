#include "tavolix/inspection/c_literals.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "tavolix/format/float_pattern.hpp"

namespace tavolix {

namespace {

// The C type of a format's values and the suffix of its literals.
struct CType {
    const FloatFormat* format;
    const char* type;
    const char* suffix;
};

// The suffixes are written as here and read in either case ("F16", "l").
// Longest first, so that "1.5f16" loses "f16", not an "f" it does not end in.
constexpr std::array<CType, 5> kCTypes{{
    {&kBinary16, "_Float16", "f16"},
    {&kBinary32, "float", "f"},
    {&kBinary64, "double", ""},
    {&kX87, "long double", "L"},
    {&kBinary128, "__float128", "Q"},  // GCC's
}};
static_assert(std::string_view(kCTypes.front().suffix).size() == 3, "the longest suffix is tried first");

constexpr char lower_case(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text` ends in the suffix of a C type, in either case.
bool ends_with_suffix(std::string_view text, std::string_view suffix) {
    if (suffix.empty() || text.size() < suffix.size()) return false;
    const std::string_view end = text.substr(text.size() - suffix.size());
    return std::equal(end.begin(), end.end(), suffix.begin(),
                      [](char a, char b) { return lower_case(a) == lower_case(b); });
}

const CType* c_type_of(const FloatFormat& format) {
    for (const CType& t : kCTypes) {
        if (SameEncoding(*t.format, format)) return &t;
    }
    return nullptr;
}

}  // namespace

const char* CLiteralSuffix(const FloatFormat& format) {
    const CType* type = c_type_of(format);
    return type != nullptr ? type->suffix : "";
}

const char* CTypeName(const FloatFormat& format) {
    const CType* type = c_type_of(format);
    return type != nullptr ? type->type : "";
}

bool HasCType(const FloatFormat& format) { return c_type_of(format) != nullptr; }

std::string CBitsLiteral(const FloatFormat& format, UInt128 bits) {
    if (format.width > 64) return {};
    return "0x" + PatternHex(format, bits) + (format.width == 64 ? "ULL" : "U");
}

std::string CHexFloatLiteral(const FloatFormat& format, std::string_view hex_float) {
    if (hex_float.empty() || !HasCType(format)) return {};
    return std::string(hex_float) + CLiteralSuffix(format);
}

std::string_view WithoutCLiteralSuffix(std::string_view text) {
    for (const CType& t : kCTypes) {
        const std::string_view suffix = t.suffix;
        if (text.size() > suffix.size() && ends_with_suffix(text, suffix))
            return text.substr(0, text.size() - suffix.size());
    }
    return text;
}

const FloatFormat* CTypeOfSuffix(std::string_view suffix) {
    for (const CType& t : kCTypes) {
        if (suffix.size() == std::string_view(t.suffix).size() && ends_with_suffix(suffix, t.suffix)) return t.format;
    }
    return nullptr;
}

}  // namespace tavolix
