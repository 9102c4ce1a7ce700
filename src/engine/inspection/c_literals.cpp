#include "tavolix/inspection/c_literals.hpp"

#include <array>

#include "tavolix/format/float_pattern.hpp"

namespace tavolix {

namespace {

// The C type of a format's values and the suffix of its literals.
struct CType {
    const FloatFormat* format;
    const char* type;
    const char* suffix;
};

constexpr std::array<CType, 5> kCTypes{{
    {&kBinary16, "_Float16", "f16"},
    {&kBinary32, "float", "f"},
    {&kBinary64, "double", ""},
    {&kX87, "long double", "L"},
    {&kBinary128, "__float128", "Q"},  // GCC's
}};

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
    return "0x" + FormatHex(format, bits) + (format.width == 64 ? "ULL" : "U");
}

std::string CHexFloatLiteral(const FloatFormat& format, std::string_view hex_float) {
    if (hex_float.empty() || !HasCType(format)) return {};
    return std::string(hex_float) + CLiteralSuffix(format);
}

std::string_view WithoutCLiteralSuffix(std::string_view text) {
    // The longest first: "1.5f16" loses "f16", not a "6".
    constexpr std::array<std::string_view, 8> kSuffixes{"f16", "F16", "f", "F", "l", "L", "q", "Q"};
    for (const std::string_view suffix : kSuffixes) {
        if (text.size() > suffix.size() && text.ends_with(suffix)) return text.substr(0, text.size() - suffix.size());
    }
    return text;
}

const FloatFormat* CTypeOfSuffix(std::string_view suffix) {
    if (suffix == "f16" || suffix == "F16") return &kBinary16;
    if (suffix == "f" || suffix == "F") return &kBinary32;
    if (suffix == "l" || suffix == "L") return &kX87;
    if (suffix == "q" || suffix == "Q") return &kBinary128;
    return nullptr;
}

}  // namespace tavolix
