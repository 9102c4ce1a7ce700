// How the values that are not numbers are written wherever a program reads
// them back, in every format (exact and shortest texts, the legacy texts,
// assembler comments).
#pragma once

namespace tavolix {

inline constexpr const char* kInfinityText = "INF";
inline constexpr const char* kNegativeInfinityText = "-INF";
inline constexpr const char* kNaNText = "NAN";

}  // namespace tavolix
