#pragma once
// The fuzz targets' check: a condition that must hold for every input. When it
// does not, it is named on the standard error and the target aborts, which
// libFuzzer keeps as a finding and the seed replay reports as a failure.
#include <cstdio>
#include <cstdlib>

inline void check_that(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}
#define check(condition) check_that((condition), #condition)
