/*
 * Gives each service test an emptied engine, a time scale of 1 and a data folder of its own, and
 * puts these back afterwards. One boot object carries the Updater, and derived fixtures add their
 * services to it after calling this SetUp. Tests advance time themselves through Frame, so results
 * follow frame counts and not the wall clock.
 */
#pragma once
// A fresh engine with the tick dispatcher on one boot object and the save folder in a temporary
// place, the way the start-up object hosts the services.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "framework/updater/Updater.h"

namespace services_test {

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        engine::Time::setTimeScale(1.0f);
        // The process id and the test name keep runs side by side apart.
        dir_ = std::filesystem::temp_directory_path() / ("cp_services_" + std::to_string(::getpid()) + "_" +
                                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        savedPath_ = engine::Application::persistentDataPath();
        engine::Application::setPersistentDataPath(dir_.string());
        boot_ = engine::GameObject::Create("AppStart");
        boot_->AddComponent<org::quorvel::framework::Updater>();
    }
    void TearDown() override {
        // The engine is emptied while the data path still points at dir_; the folder itself goes
        // last.
        engine::Engine::Get().Reset();
        engine::Time::setTimeScale(1.0f);
        engine::Application::setPersistentDataPath(savedPath_);
        std::filesystem::remove_all(dir_);
    }
    static void Frame(float dt = 1.0f / 60.0f) { engine::Engine::Get().Frame(dt); }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    engine::GameObject* boot_ = nullptr;
    std::filesystem::path dir_;
    std::string savedPath_;
};

}  // namespace services_test
