// The order of the bytes of a word in memory, for the buffer readers that
// turn values (a debugger's words, an array's elements) into bytes. Apart from
// the inspection room's ByteOrder, which the buffer room does not see.
#pragma once

namespace tavolix {

enum class BufferByteOrder { little, big };

}  // namespace tavolix
