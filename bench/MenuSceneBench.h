/*
 * Brings the main menu up inside the benchmark's own process, so that its frames can be stepped
 * and timed. EnsureGL opens the window and the render server once; MenuScene then resets the
 * engine, sets up servers and controllers again and loads the scene. EnsureGL has to run first,
 * because the constructor installs the render server for the mode of the window already open.
 * Engine, controllers and data path are shared by the whole process, so one MenuScene must be gone
 * before the next is built.
 */
#pragma once
// The menu scene "Main" for benchmarks on this machine's software GL: a headless 1280x720 context,
// the packaged catalogues, English texts and a private save folder that goes with the scene.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/scenes/AppDataInit.h"
#include "app/scenes/BuildScenes.h"
#include "engine/Engine.h"
#include "engine/core/Application.h"
#include "engine/input/InputServer.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderServer.h"
#include "engine/tween/TweenServer.h"
#include "engine/ui/UIServer.h"
#include "framework/localization/LocalizationData.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/progress/UserDataController.h"
#include "framework/updater/Updater.h"
#include "skins/SkinsController.h"

namespace benchmenu {

constexpr float kDt = 1.0f / 60.0f;

inline bool EnsureGL() {
    // The lambda runs on the first call only; later calls return that same answer, a failure
    // included. A video driver already set in the environment is kept.
    static const bool gl = [] {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Screen::SetResolution(1280, 720);
        engine::WindowOptions o;
        o.width = 1280;
        o.height = 720;
        engine::Window::Open(engine::WindowMode::Headless, o);
        engine::RenderServer::Install(engine::Window::mode());
        return engine::Window::hasGL();
    }();
    return gl;
}

// prepare runs once the catalogues are in, before "Main" loads (its show animation is over when
// the constructor returns).
struct MenuScene {
    std::filesystem::path dir;

    MenuScene(const char* name, const std::function<void()>& prepare) {
        dir = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::setPersistentDataPath(dir.string());
        engine::Application::setIdentifier("");
        engine::Engine::Get().Reset();
        engine::InputServer::Install();
        engine::ui::UIServer::Install();
        engine::tween::TweenServer::Install();
        engine::RenderServer::Install(engine::Window::mode());
        engine::GameObject::Create("Updater")->AddComponent<org::quorvel::framework::Updater>();
        using org::quorvel::framework::services::ServiceLocalization;
        // Each controller is reset before its Init, so a second scene in one process starts with
        // new instances.
        ServiceLocalization::ResetInstance();
        ServiceLocalization::Instance().Init(org::quorvel::framework::LocalizationsData::LoadDefault());
        SkinsController::ResetInstance();
        UserDataController::ResetInstance();
        const GameCatalogues& c = PackagedCatalogues();
        SkinsController::Instance().Init(c.skins, c.coloredSkins);
        UserDataController::Instance().Init(c.miniGames, c.players, c.resources);
        // An empty function is allowed here; calling it unchecked would throw.
        if (prepare) prepare();
        RegisterBuildScenes();
        engine::SceneManager::LoadScene(MAIN_SCENE_NAME);
        // 30 frames of 1/60 s step half a second of game time.
        for (int i = 0; i < 30; ++i) engine::Engine::Get().Frame(kDt);
    }
    ~MenuScene() {
        // The engine goes down while the folder still exists, so files written during teardown are
        // removed too.
        engine::Engine::Get().Reset();
        std::filesystem::remove_all(dir);
    }
};

}  // namespace benchmenu
