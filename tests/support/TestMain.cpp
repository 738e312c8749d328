// Shared main: quiet platform log unless CP_TEST_VERBOSE is set, and a private storage folder
// per test program, so no test writes save files, preferences or analytics into the working
// directory (which may be the source tree); the authored bodies installed as the game does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "shared/party/BodyTemplate.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("CP_TEST_VERBOSE")) engine::Debug::setQuiet(true);
    content::party::InstallBodies();

    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec) / ("cp_tests_" + std::to_string(::getpid()));
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    engine::Application::setPersistentDataPath(folder.string());
    engine::PlayerPrefs::SetStorageFolder(folder.string());

    int result = RUN_ALL_TESTS();
    fs::remove_all(folder, ec);
    return result;
}
