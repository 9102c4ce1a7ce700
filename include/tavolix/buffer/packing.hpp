// Numbers back into bytes: patterns laid out as a buffer holds them (either
// byte order, 4-bit codes two to a byte), and those bytes written as the
// texts people paste into code and dumps.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tavolix/support/export.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix {

// Appends the bytes of patterns of `element_bits` (4, 6, or a multiple of 8
// up to 128) to `bytes`. A 4-bit code waits for the next to share its byte,
// 6-bit codes go four to three bytes from the lowest bit up (safetensors'
// F6); finish() writes a group left unfinished, the rest of it zero.
class TAVOLIX_API BytePacker {
public:
    BytePacker(int element_bits, bool big_endian, bool low_nibble_first)
        : bits_(element_bits), big_endian_(big_endian), low_nibble_first_(low_nibble_first) {}
    void add(UInt128 pattern, std::vector<std::uint8_t>& bytes);
    void finish(std::vector<std::uint8_t>& bytes);

private:
    int bits_;
    bool big_endian_;
    bool low_nibble_first_;
    bool half_pending_ = false;
    unsigned pending_ = 0;
    int sixes_pending_ = 0;  // 6-bit codes in pending_, from its lowest bits up
};

// Bytes as lines of 16 two-digit hex bytes apart by spaces ("3f 80 00 00"),
// the plain shape the dump reader takes back.
inline constexpr std::size_t kHexBytesPerLine = 16;
TAVOLIX_API std::string HexLinesText(std::span<const std::uint8_t> bytes);

// Bytes as a C array definition, 12 a line:
//   static const unsigned char values[4] = {
//       0x00, 0x00, 0x80, 0x3f,
//   };
// `name` must be a C identifier (CIdentifierRefusal).
inline constexpr std::size_t kCArrayBytesPerLine = 12;
TAVOLIX_API std::string CArrayText(std::span<const std::uint8_t> bytes, std::string_view name);
// Why `name` is no C identifier, or "".
TAVOLIX_API std::string CIdentifierRefusal(std::string_view name);

}  // namespace tavolix
