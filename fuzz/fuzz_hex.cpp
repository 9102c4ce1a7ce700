// The hex field: reader, decoder and value text.
#include <bit>
#include <cstdint>
#include <string_view>

#include "check.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/legacy/ieee_bytes.hpp"

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool in_rendering_alphabet(std::string_view text, char separator) {
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || c == '-' || c == 'E' || c == separator)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tavolix::TIEEEBytes image{1, 2, 3, 4, 5, 6, 7, 8};
    const bool accepted = tavolix::ParseIEEE(text, image);

    bool all_hex = text.size() == 16;
    for (const char c : text) all_hex = all_hex && hex_value(c) >= 0;
    FUZZ_CHECK(accepted == all_hex);
    if (!accepted) {
        FUZZ_CHECK(image == tavolix::kFailureFill);
        return 0;
    }
    for (std::size_t k = 0; k < 8; ++k) {
        FUZZ_CHECK(image[k] == hex_value(text[2 * k]) * 16 + hex_value(text[2 * k + 1]));
    }

    for (const char separator : {',', '.'}) {
        const tavolix::TIEEEDescription d = tavolix::DescribeIEEE(image, separator);
        FUZZ_CHECK(!d.value_text.empty());
        FUZZ_CHECK(!d.hex_description.empty() && !d.decimal_description.empty());
        if (d.is_number()) {
            FUZZ_CHECK(d.value_text.size() <= 22);
            FUZZ_CHECK(in_rendering_alphabet(d.value_text, separator));
            FUZZ_CHECK(std::bit_cast<std::uint64_t>(d.value) == tavolix::ImageBits(image));
        } else {
            FUZZ_CHECK(d.is_nan() != d.is_infinite());
            FUZZ_CHECK(d.value_text == d.decimal_description);
        }
    }
    return 0;
}
