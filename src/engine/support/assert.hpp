// TAVOLIX_ASSERT(condition): a contract of the engine's own code, checked in
// Debug builds and in the sanitizer and fuzzing builds (TAVOLIX_ASSERTIONS),
// free elsewhere. A broken contract is a fault of the program, never of its
// input, so the process stops at once with the place named.
#pragma once

#if !defined(NDEBUG) || defined(TAVOLIX_ASSERTIONS)
#define TAVOLIX_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::tavolix::assertion_failed(#condition, __FILE__, __LINE__))
#else
#define TAVOLIX_ASSERT(condition) static_cast<void>(0)
#endif

namespace tavolix {

[[noreturn]] void assertion_failed(const char* condition, const char* file, int line);

}  // namespace tavolix
