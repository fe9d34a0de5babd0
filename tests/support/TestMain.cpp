// main() of the tests that need no windows.
#include "tests/support/SkipStatus.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return SkipAwareStatus(RUN_ALL_TESTS());
}
