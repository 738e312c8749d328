/*
 * Gives each storage test its own temporary folder and records the errors logged while it runs.
 * SetUp creates the folder, points PlayerPrefs at it and then listens to the log; TearDown undoes
 * these steps in reverse. Tests place or inspect raw bytes with WriteAll and ReadAll, which bypass
 * ServiceSaveData, and search the recorded errors with ErrorLogged.
 */
#pragma once
// A private storage folder per test and a tap on the error log.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "support/TempSaveFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/services/save/ServiceSaveData.h"

namespace storage_test {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, just like an empty file; check existence
// separately where the difference matters.
inline std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the parent folders first, because the storage folder does not exist before the first
// save.
inline void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string DataFile(const std::string& name) { return std::string(CP_TEST_DATA_DIR) + "/storage/" + name; }

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("cp_storage_");
        root_ = folder_->root();
        engine::PlayerPrefs::SetStorageFolder(root_.string());
        hook_ = engine::Callback<void(std::string_view, std::string_view, engine::LogKind)>(
            [this](std::string_view text, std::string_view, engine::LogKind kind) {
                if (kind == engine::LogKind::Error) errors_.emplace_back(text);
            });
        engine::Application::logMessageReceived.Add(hook_);
    }

    void TearDown() override {
        // The callback captures this, so it has to be removed before the fixture is destroyed.
        engine::Application::logMessageReceived.Remove(hook_);
        engine::PlayerPrefs::SetStorageFolder({});
        folder_.reset();
    }

    // The storage folder of the game's files.
    std::string Folder() const { return folder_->Folder(); }
    std::string PathOf(const std::string& name) const { return Folder() + "/" + name; }
    bool ErrorLogged(std::string_view part) const {
        for (const auto& e : errors_) {
            if (e.find(part) != std::string::npos) return true;
        }
        return false;
    }

    fs::path root_;
    std::vector<std::string> errors_;

private:
    std::optional<TempSaveFolder> folder_;
    engine::Callback<void(std::string_view, std::string_view, engine::LogKind)> hook_;
};

}  // namespace storage_test
