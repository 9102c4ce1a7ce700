// The image of a value read from decimal text.
#pragma once

#include "tavolix/legacy/ieee_bytes.hpp"
#include "tavolix/legacy/parse_dec.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

// Beyond the reader's range the image is the infinity of the reader's sign;
// otherwise it is the exact binary64 encoding of `value`, negative zero
// included (its sign is part of the bit pattern a user asks for).
// `reading` must be an accepted one.
TAVOLIX_API TIEEEBytes EncodeIEEE(const TDECReading& reading);

}  // namespace tavolix
