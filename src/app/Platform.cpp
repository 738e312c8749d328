#include "app/Platform.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/Scenes.h"
#include "engine/Engine.h"

namespace cornerparty {

namespace {
constexpr const char* kIdentifier = "org.quorvel.cornerparty";

std::string DefaultDataFolder() {
    char* p = SDL_GetPrefPath("quorvel", "cornerparty");
    std::string path = p ? p : ".";
    SDL_free(p);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}
}  // namespace

bool Platform::Start(const Options& options) {
    engine::Application::setIdentifier(kIdentifier);
    engine::Application::setHeadless(options.headless);
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        engine::Application::setPersistentDataPath(options.dataDir);
    } else {
        engine::Application::setPersistentDataPath(DefaultDataFolder());
    }

    if (!options.headless) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "cornerparty: SDL_Init failed: %s\n", SDL_GetError());
            return false;
        }
        sdlStarted_ = true;
        SDL_Window* w = SDL_CreateWindow("Corner Party", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!w) {
            std::fprintf(stderr, "cornerparty: cannot open a window: %s\n", SDL_GetError());
            return false;
        }
        window_ = w;
    }
    RegisterScenes();
    engine::SceneManager::LoadScene(0);
    return true;
}

int Platform::RunCommand(const Options& options) {
    if (options.command.empty()) return -1;
    std::fprintf(stderr, "cornerparty: unknown command '%s'\n%s", options.command[0].c_str(), Usage());
    return 2;
}

int Platform::RunLoop(const Options& options) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    int frame = 0;
    while (!engine::Application::quitRequested()) {
        if (options.frames >= 0 && frame >= options.frames) break;
        float dt = 1.0f / 60.0f;
        if (!options.headless) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) engine::Application::Quit();
            }
            auto now = clock::now();
            dt = std::min(std::chrono::duration<float>(now - last).count(), 0.25f);
            last = now;
        }
        engine::Engine::Get().Frame(dt);
        ++frame;
        if (!options.headless) {
            int fps = engine::Application::targetFrameRate();
            if (fps > 0) {
                auto budget = std::chrono::duration<float>(1.0f / static_cast<float>(fps));
                auto spent = clock::now() - last;
                if (spent < budget) std::this_thread::sleep_for(budget - spent);
            }
        }
    }
    return 0;
}

void Platform::Stop() {
    engine::Engine::Get().Reset();
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (sdlStarted_) SDL_Quit();
}

}  // namespace cornerparty
