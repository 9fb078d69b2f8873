/*
 * Calls KeepTestsOffTheDesktop before GoogleTest is initialised and the tests run.
 */
#include <gtest/gtest.h>

#include "tests/TestEnvironment.h"

int main(int argc, char** argv) {
    lumidrax::KeepTestsOffTheDesktop();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
