/*
 * Gives the skin tests a fixture that isolates each test's files, singletons and log messages,
 * plus helpers for reading files and opening a headless window. SetUp creates the folder and hooks
 * the log before it resets the singletons, and TearDown undoes this with the folder last. Messages
 * from the engine are sorted into errors and other lines, which tests then search by substring. A
 * derived fixture that overrides SetUp or TearDown must call the base version too. The window is
 * not opened by the fixture; a test that draws asks for it.
 */
#pragma once
// A private save folder per test, fresh singletons, and a tap on the log.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "support/TempSaveFolder.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderServer.h"
#include "framework/progress/UserDataController.h"
#include "skins/ServiceTexturesCache.h"
#include "skins/SkinsController.h"

namespace skins_test {

namespace fs = std::filesystem;

inline std::string ReadText(const std::string& path) {
    // Binary mode keeps line ends as they are, which exact text comparisons need. A file that
    // can't be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One headless GL window for the whole program (a second one would lose the first's GL objects).
inline bool EnsureHeadless() {
    // The lambda runs on the first call only. Later calls return the stored result, so a failed
    // start is not tried again.
    static const bool gl = [] {
        engine::Screen::SetResolution(320, 240);
        engine::WindowOptions o;
        o.width = 320;
        o.height = 240;
        engine::Window::Open(engine::WindowMode::Headless, o);
        engine::RenderServer::Install(engine::WindowMode::Headless);
        return engine::Window::hasGL();
    }();
    return gl;
}

inline std::string DataFile(const std::string& name) { return std::string(CP_TEST_DATA_DIR) + "/skins/" + name; }

class SkinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("cp_skins_");
        root_ = folder_->root();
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
        // The hook captures this, so it must be removed before the fixture is destroyed, or a
        // later message would write into dead memory.
        engine::Application::logMessageReceived.Remove(hook_);
        folder_.reset();
    }

    // Valid only between SetUp and TearDown, while folder_ holds a value.
    std::string Folder() const { return folder_->Folder(); }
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
    std::optional<TempSaveFolder> folder_;
    engine::Callback<void(std::string_view, std::string_view, engine::LogKind)> hook_;
};

}  // namespace skins_test
