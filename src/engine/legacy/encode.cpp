#include "tavolix/legacy/encode.hpp"

#include "support/assert.hpp"
#include "tavolix/format/binary64.hpp"

namespace tavolix {

TIEEEBytes EncodeIEEE(const TDECReading& reading) {
    TAVOLIX_ASSERT(!reading.invalid);
    if (reading.overflow) return ImageFromBits(binary64::infinity(reading.negative));
    // The value read is a double: its own bit pattern is its image.
    return ImageFromBits(binary64::bits_of(reading.value));
}

}  // namespace tavolix
