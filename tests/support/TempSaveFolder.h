#pragma once
// A fresh folder for one test's saved files. While it lives, the game's persistent data path
// points at it (with no package identifier of its own); afterwards the old path comes back and
// the folder is removed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Application.h"

class TempSaveFolder {
public:
    explicit TempSaveFolder(const std::string& prefix) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = prefix + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name();
        for (char& c : name) c = c == '/' ? '_' : c;
        root_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        savedDataPath_ = engine::Application::persistentDataPath();
        savedIdentifier_ = engine::Application::identifier();
        engine::Application::setPersistentDataPath(root_.string());
        engine::Application::setIdentifier("");
    }
    ~TempSaveFolder() {
        engine::Application::setPersistentDataPath(savedDataPath_);
        engine::Application::setIdentifier(savedIdentifier_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempSaveFolder(const TempSaveFolder&) = delete;
    TempSaveFolder& operator=(const TempSaveFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Where the game keeps its files under the root.
    std::string Folder() const { return (root_ / "org.quorvel.cornerparty").string(); }

private:
    std::filesystem::path root_;
    std::string savedDataPath_;
    std::string savedIdentifier_;
};
