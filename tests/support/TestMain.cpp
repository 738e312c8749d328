// Shared main: quiet platform log unless CP_TEST_VERBOSE is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("CP_TEST_VERBOSE")) engine::Debug::setQuiet(true);
    return RUN_ALL_TESTS();
}
