// The offsets of a dump's lines, shared by the readers of offset dumps and
// of GDB's: each must follow the bytes before it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "buffer/dump_state.hpp"

namespace tavolix {

// Checks a line's offset (its digits) against the bytes before it and counts
// the line's `bytes`: "" when it follows, else why not. A `*` waiting is
// settled first. `offset_only`: a line of an offset alone (a dump's end),
// which may cut the padding of the last word held.
std::string FollowOffset(DumpReadState& s, std::string_view digits, std::uint64_t bytes, bool offset_only);

}  // namespace tavolix
