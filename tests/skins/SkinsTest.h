#pragma once
// A private save folder per test, fresh singletons, and a tap on the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "framework/progress/UserDataController.h"
#include "skins/ServiceTexturesCache.h"
#include "skins/SkinsController.h"

namespace skins_test {

namespace fs = std::filesystem;

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string DataFile(const std::string& name) { return std::string(CP_TEST_DATA_DIR) + "/skins/" + name; }

class SkinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "cp_skins_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name();
        for (char& c : name) c = c == '/' ? '_' : c;
        root_ = fs::temp_directory_path() / name;
        fs::remove_all(root_);
        fs::create_directories(root_);
        savedDataPath_ = engine::Application::persistentDataPath();
        savedIdentifier_ = engine::Application::identifier();
        engine::Application::setPersistentDataPath(root_.string());
        engine::Application::setIdentifier("");
        hook_ = engine::Callback<void(std::string_view, std::string_view, engine::LogKind)>(
            [this](std::string_view text, std::string_view, engine::LogKind kind) {
                (kind == engine::LogKind::Error ? errors_ : lines_).emplace_back(text);
            });
        engine::Application::logMessageReceived.Add(hook_);
        SkinsController::ResetInstance();
        UserDataController::ResetInstance();
        ServiceTexturesCache::ResetInstance();
    }

    void TearDown() override {
        engine::Engine::Get().Reset();
        SkinsController::ResetInstance();
        UserDataController::ResetInstance();
        ServiceTexturesCache::ResetInstance();
        engine::Application::logMessageReceived.Remove(hook_);
        engine::Application::setPersistentDataPath(savedDataPath_);
        engine::Application::setIdentifier(savedIdentifier_);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    std::string Folder() const { return (root_ / "org.quorvel.cornerparty").string(); }
    std::string PathOf(const std::string& name) const { return Folder() + "/" + name; }
    bool Exists(const std::string& name) const { return fs::exists(PathOf(name)); }
    static bool Has(const std::vector<std::string>& lines, std::string_view part) {
        for (const auto& e : lines) {
            if (e.find(part) != std::string::npos) return true;
        }
        return false;
    }
    bool ErrorLogged(std::string_view part) const { return Has(errors_, part); }
    bool LineLogged(std::string_view part) const { return Has(lines_, part); }

    fs::path root_;
    std::vector<std::string> errors_;
    std::vector<std::string> lines_;

private:
    std::string savedDataPath_;
    std::string savedIdentifier_;
    engine::Callback<void(std::string_view, std::string_view, engine::LogKind)> hook_;
};

}  // namespace skins_test
