#pragma once
// The exit status that tells ctest what happened: 77 (the tests' SKIP_RETURN_CODE) when every
// selected test skipped itself and nothing failed, a failure when a filter selected no test
// at all, else what RUN_ALL_TESTS() gave.
#include <cstdio>
#include <gtest/gtest.h>

inline int SkipAwareStatus(int status)
{
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (run.test_to_run_count() == 0) {
        std::fprintf(stderr, "no test was selected\n");
        return 1;
    }
    if (status == 0 && run.skipped_test_count() == run.test_to_run_count())
        return 77;
    return status;
}
