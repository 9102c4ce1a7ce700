#include "pattern_bits.hpp"

#include <charconv>
#include <optional>

#include "tavolix/float_pattern.hpp"
#include "tavolix/formats.hpp"
#include "tavolix/uint128.hpp"

namespace tavolix::web {
namespace {

struct Pattern {
    const FloatFormat* format;
    UInt128 bits;
};

std::optional<Pattern> read_pattern(std::string_view format_name, std::string_view hex) {
    const FloatFormat* format = FormatNamed(format_name);
    if (format == nullptr) return std::nullopt;
    const std::optional<UInt128> bits = ParseFormatHex(*format, hex);
    if (!bits) return std::nullopt;
    return Pattern{format, *bits};
}

void add_field(std::string& json, const char* name, int bits) {
    if (json.back() != '[') json += ", ";
    json += "{\"name\": \"";
    json += name;
    json += "\", \"bits\": ";
    json += std::to_string(bits);
    json += '}';
}

}  // namespace

bool PatternBitsJson(std::string_view format_name, std::string_view hex, std::string& answer) {
    const std::optional<Pattern> pattern = read_pattern(format_name, hex);
    if (!pattern) return false;
    const FloatFormat& format = *pattern->format;
    answer = "{\"bits\": \"";
    for (int i = format.width - 1; i >= 0; --i) answer += ((pattern->bits >> i) & UInt128{1}) == UInt128{1} ? '1' : '0';
    answer += "\", \"fields\": [";
    add_field(answer, "sign", 1);
    add_field(answer, "exponent", format.exponent_bits);
    if (format.explicit_integer_bit) add_field(answer, "integer", 1);
    add_field(answer, "fraction", format.fraction_bits);
    answer += "]}";
    return true;
}

bool FlipBit(std::string_view format_name, std::string_view hex, std::string_view index, std::string& answer) {
    const std::optional<Pattern> pattern = read_pattern(format_name, hex);
    if (!pattern) return false;
    int bit = 0;
    const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), bit);
    if (error != std::errc{} || end != index.data() + index.size() || bit < 0 || bit >= pattern->format->width)
        return false;
    answer = FormatHex(*pattern->format, pattern->bits ^ (UInt128{1} << (pattern->format->width - 1 - bit)));
    return true;
}

}  // namespace tavolix::web
