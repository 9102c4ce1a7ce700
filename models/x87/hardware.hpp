// The hardware 80-bit extended type, where the compiler maps long double to
// it (x86-64 with GCC or Clang): an independent oracle for the emulation.
#pragma once

#include <cfloat>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define TAVOLIX_HAVE_X87 1
#else
#define TAVOLIX_HAVE_X87 0
#endif
