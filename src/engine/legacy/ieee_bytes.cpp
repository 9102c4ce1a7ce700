/*
 * Converts an eight-byte image between sixteen hex characters, a byte array and a 64-bit word. The
 * array runs from the most significant byte down, so byte 0 holds the text's first two digits and
 * the word's top eight bits. The word conversions shift rather than copy memory, which makes them
 * independent of the host's byte order.
 */
#include "tavolix/legacy/ieee_bytes.hpp"

#include <array>
#include <cstdint>

#include "support/hex_digits.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {
namespace {

// HexDigitValue of every byte, worked out by the compiler: a batch of hex
// texts is read with one lookup per character rather than a search.
constexpr std::array<std::int8_t, 256> kDigitValues = [] {
    std::array<std::int8_t, 256> values{};
    for (std::size_t code = 0; code < 256; ++code) {
        values[code] = static_cast<std::int8_t>(HexDigitValue(static_cast<char>(code)));
    }
    return values;
}();

// Without the cast, a character above 0x7F could become a negative index where char is signed.
int digit_at(std::string_view text, std::size_t i) { return kDigitValues[static_cast<unsigned char>(text[i])]; }

}  // namespace

bool ParseIEEE(std::string_view text, TIEEEBytes& image) {
    if (text.size() != 16) {
        image = kFailureFill;
        return false;
    }
    // Bytes collect in a local, so a bad digit late in the text cannot leave image half read.
    TIEEEBytes read{};
    for (std::size_t k = 0; k < 8; ++k) {
        const int high = digit_at(text, 2 * k);
        const int low = digit_at(text, 2 * k + 1);
        if (high < 0 || low < 0) {
            image = kFailureFill;
            return false;
        }
        read[k] = static_cast<std::uint8_t>(high * 16 + low);
    }
    image = read;
    return true;
}

std::string ImageHex(const TIEEEBytes& image) {
    std::string text;
    text.reserve(16);
    for (const std::uint8_t byte : image) text += HexText(byte, 2);
    return text;
}

std::uint64_t ImageBits(const TIEEEBytes& image) {
    std::uint64_t bits = 0;
    for (const std::uint8_t byte : image) bits = (bits << 8) | byte;
    return bits;
}

TIEEEBytes ImageFromBits(std::uint64_t bits) {
    TIEEEBytes image{};
    for (int k = 7; k >= 0; --k) {
        image[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(bits & 0xFF);
        bits >>= 8;
    }
    return image;
}

}  // namespace tavolix
