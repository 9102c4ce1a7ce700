// Test main that traps overflow, invalid and divide-by-zero: a code path
// that raises one ends the process with SIGFPE instead of passing quietly.
// (ctest runs every test case in a process of its own.)
//
// It also takes the C library's locale from the environment, as Qt does at
// start, so that a run under a comma locale shows that no result depends on it.
#include <cfenv>
#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::setlocale(LC_ALL, "");
#if defined(__GLIBC__) && defined(FE_OVERFLOW) && defined(FE_INVALID) && defined(FE_DIVBYZERO)
    feenableexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
#endif
    return RUN_ALL_TESTS();
}
