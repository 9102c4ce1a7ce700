// The eight-byte image of a double, most significant byte first, and the
// hexadecimal texts that go with it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include "tavolix/support/export.hpp"

namespace tavolix {

// IEEE 754 binary64 encoding, byte 0 holding the sign and the high exponent
// bits, whatever the byte order of the host.
using TIEEEBytes = std::array<std::uint8_t, 8>;

// What a rejected hex text leaves in the image: a quiet NaN pattern.
inline constexpr TIEEEBytes kFailureFill{0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Reads exactly sixteen hexadecimal digits, either case, into `image`.
// Anything else is rejected and leaves the failure fill; never a partial image.
TAVOLIX_API bool ParseIEEE(std::string_view text, TIEEEBytes& image);

// The sixteen-digit text of an image, byte 0 first.
TAVOLIX_API std::string ImageHex(const TIEEEBytes& image);

// The image as one 64-bit word and back (the word's top byte is byte 0).
TAVOLIX_API std::uint64_t ImageBits(const TIEEEBytes& image);
TAVOLIX_API TIEEEBytes ImageFromBits(std::uint64_t bits);

}  // namespace tavolix
