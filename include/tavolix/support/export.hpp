// TAVOLIX_API marks what the library exports: the functions and classes the
// installed headers declare. Everything else is built with hidden
// visibility, so a shared engine shows users its interface and nothing of
// its insides (as {fmt}'s FMT_API does).
#pragma once

#if defined(TAVOLIX_STATIC)
#define TAVOLIX_API
#elif defined(_WIN32)
#if defined(TAVOLIX_BUILDING)
#define TAVOLIX_API __declspec(dllexport)
#else
#define TAVOLIX_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define TAVOLIX_API __attribute__((visibility("default")))
#else
#define TAVOLIX_API
#endif
