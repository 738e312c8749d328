#include "app/Platform.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "app/Scenes.h"
#include "app/ScriptCommands.h"
#include "engine/Engine.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/platform/FileReplace.h"
#include "engine/audio/AudioCapture.h"
#include "engine/audio/AudioServer.h"
#include "engine/input/InputServer.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/platform/FrameLimiter.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderServer.h"
#include "engine/tween/TweenServer.h"
#include "engine/ui/UIServer.h"
#include "framework/boot/AppStart.h"
#include "framework/platform/DeveloperSettings.h"
#include "framework/services/remoteconfig/RemoteConfigPyral.h"
#include "framework/services/ads/AdsSettings.h"
#include "framework/services/save/SaveCommand.h"
#include "party/MatchServices.h"
#include "shared/party/BodyTemplate.h"
#include "party/controls/Autoplay.h"
#include "party/controls/PhoneSeats.h"
#include "party/tournament/TournamentController.h"
#include "skins/SkinSaveDecoders.h"

namespace cornerparty {

namespace {
constexpr const char* kIdentifier = "org.quorvel.cornerparty";

std::string TrimSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string SdlPrefPath() {
    char* p = SDL_GetPrefPath("quorvel", "cornerparty");
    std::string path = p ? p : ".";
    SDL_free(p);
    return TrimSlash(path);
}

// Where earlier versions kept the preferences.
std::string OldConfigFolder() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/cornerparty";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/cornerparty";
    return {};
}

// Preferences now live with the saves; a player's old settings come along once.
void AdoptOldPreferences(const std::string& folder) {
    const std::string old = OldConfigFolder();
    if (old.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path from = fs::path(old) / std::string(engine::PlayerPrefs::FILE_NAME);
    const fs::path to = fs::path(folder) / std::string(engine::PlayerPrefs::FILE_NAME);
    if (fs::exists(to, ec) || !fs::is_regular_file(from, ec)) return;
    fs::copy_file(from, to, ec);
    if (ec) std::fprintf(stderr, "cornerparty: cannot bring the settings over from %s: %s\n", from.c_str(), ec.message().c_str());
}
#if defined(__SANITIZE_ADDRESS__)
// The GL driver does not free everything when SDL unloads it at exit, and once unloaded its
// leftovers are reported as leaks of an unnamed module. Keeping the loaded libraries in place keeps
// them reachable, so leak reports show only the game's own.
void PinLoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) -> int {
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void PinLoadedLibraries() {}
#endif

// The developer's ads.json, then the command line over it.
void UseAdsSettings(const Options& options, const std::string& folder) {
    using org::quorvel::framework::services::AdsSettings;
    AdsSettings s = AdsSettings::Load(folder);
    if (auto backend = AdsSettings::ParseBackend(options.ads)) s.backend = *backend;
    if (options.adsFill) s.fillRate = *options.adsFill;
    if (options.adsLatency) s.latencySeconds = *options.adsLatency;
    if (!options.adsUrl.empty()) s.url = options.adsUrl;
    AdsSettings::Current() = s;
}

}  // namespace

Platform::Platform() = default;
Platform::~Platform() = default;

bool Platform::Start(const Options& options) {
    content::party::InstallBodies();
    engine::Application::setIdentifier(kIdentifier);
    engine::Application::setHeadless(options.headless);
    // The device language: the messages locale, as the C library would pick it.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = std::getenv(name); v && *v) {
            engine::Application::setSystemLanguage(v);
            break;
        }
    }
    // Saves, settings, the log and the player's gamepad mappings all live in one folder: the
    // given one, else the platform's (XDG) data folder for the game.
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        dataFolder_ = TrimSlash(options.dataDir);
    } else {
        dataFolder_ = SdlPrefPath();
        AdoptOldPreferences(dataFolder_);
    }
    engine::Application::setPersistentDataPath(dataFolder_);
    engine::PlayerPrefs::SetStorageFolder(dataFolder_);
    // One-shot commands need no window or servers.
    if (!options.command.empty() || options.listGames) return true;
    engine::Debug::SetLogFile(dataFolder_ + "/cornerparty.log");
    // Saves killed mid-write leave their temporary files beside the save; nothing reads them.
    int stale = 0;
    for (const std::string& folder : {dataFolder_, dataFolder_ + "/" + kIdentifier}) stale += engine::RemoveStaleTemporaries(folder);
    if (stale > 0) engine::Debug::Log("cornerparty: removed " + std::to_string(stale) + " temporary files of interrupted saves");
    engine::InputServer::SetGamepadMappingsFile(dataFolder_ + "/gamecontrollerdb.txt");

    if (!options.play.empty()) {
        std::string error;
        if (!launcher_.Prepare(options.play, options.players, options.tournament, error)) {
            std::fprintf(stderr, "cornerparty: --play: %s\n", error.c_str());
            return false;
        }
    }
    if (!options.script.empty()) {
        AddGameScriptCommands();
        script_ = std::make_unique<engine::ScriptRunner>();
        script_->quitOnEnd = true;
        if (!script_->Load(options.script)) {
            std::fprintf(stderr, "cornerparty: --script: %s: %s\n", options.script.c_str(), script_->failure().c_str());
            startFailureCode_ = script_->exitCode();
            return false;
        }
    }
    Autoplay::enabled = options.autoplay;
    UseAdsSettings(options, dataFolder_);
    org::quorvel::framework::AppStart::ForceDebug = options.debug;
    org::quorvel::framework::services::RemoteConfigPyral::ServerUrl =
        options.remoteConfig.value_or(org::quorvel::framework::DeveloperSettings::Load(dataFolder_).remoteConfig);
    // One line per finished match on standard output; a headless match started from the command
    // line is over with it, unless a script goes on from there.
    // A tournament's line follows its last match's; a headless one moves on by itself between games.
    const bool unattended = options.headless && !options.play.empty() && !script_;
    const bool quitAfterMatch = unattended && !options.tournament;
    MatchServices::ReportMatchEnd = [quitAfterMatch](const MatchResult& result) {
        std::printf("%s\n", MatchEndLine(result).c_str());
        std::fflush(stdout);
        if (quitAfterMatch) engine::Application::Quit();
    };
    launcher_.SetAdvanceTournament(unattended && options.tournament);
    quitAfterTournament_ = unattended;
    TournamentController::Instance().OnFinished.Add({this, &Platform::OnTournamentFinished});

    // Headless runs draw offscreen only where pixels are wanted: a script that takes screenshots and
    // the start-up benchmark, which waits for a drawn frame. Otherwise (matches, scripted flows, CI
    // runs) the renderer draws nothing, which keeps a headless match far faster than real time.
    windowed_ = !options.headless;
    org::quorvel::framework::WindowSettings window;
    if (windowed_) window = org::quorvel::framework::WindowSettings::Load(dataFolder_);
    if (options.width > 0) engine::Screen::SetResolution(options.width, options.height);
    else if (windowed_) engine::Screen::SetResolution(window.width, window.height);
    const bool drawHeadless = (script_ && script_->takesScreenshots()) || options.markFirstFrame;
    engine::RenderServer* renderer = engine::RenderServer::Install(!options.headless ? engine::WindowMode::Windowed
                                                                   : drawHeadless    ? engine::WindowMode::Headless
                                                                                     : engine::WindowMode::Null);
    // A script's screenshots need only the frames they show: the script asks for those.
    renderer->setDrawOnRequest(options.headless && script_ && !options.markFirstFrame);
    // A player's window or a screenshot needs pixels: without GL, say so and stop rather than run
    // on with nothing on screen.
    if ((windowed_ || drawHeadless) && !engine::Window::hasGL()) {
        std::fprintf(stderr, "cornerparty: cannot draw: no OpenGL 3.3 context could be created (see the lines above); "
                             "check the graphics driver, or use --headless to play without a picture\n");
        engine::RenderServer::Shutdown();
        return false;
    }
    if (windowed_ && window.fullscreen && options.width <= 0) engine::Window::SetFullscreen(true);
    engine::ui::UIServer::Install();  // after the renderer, so its overlay pass is drawn
    engine::InputServer::Install();
    if (options.audioCapture.empty()) {
        engine::AudioServer::Install(engine::AudioMode::Device);
    } else {
        // No device pulls the mix: it moves on with the frames, so the file is the game's own time.
        engine::AudioServer::Install(engine::AudioMode::Silent);
        capture_ = std::make_unique<engine::AudioCapture>();
        capturePath_ = options.audioCapture;
        capture_->Start();
    }
    engine::PhysicsServer::Install();
    engine::tween::TweenServer::Install();
    started_ = true;

    // Phones: asked for on the command line (which then must work) or left on in the settings.
    PhoneSeats::Choose(options.phonesBind, options.phonesPort);
    if (options.phones || engine::PlayerPrefs::GetInt(PhoneSeats::ENABLED_KEY, 0) == 1) {
        std::string error;
        if (PhoneSeats::TurnOn(error)) {
            std::printf("phones %s\n", PhoneSeats::Instance()->Server().Address().c_str());
            std::fflush(stdout);
        } else if (options.phones) {
            std::fprintf(stderr, "cornerparty: --phones: %s\n", error.c_str());
            return false;
        }
    }

    RegisterScenes();
    engine::SceneManager::LoadScene(0);
    if (script_) script_->Install();
    return true;
}

int Platform::RunCommand(const Options& options) {
    if (options.listGames) return ListGames();
    if (options.command.empty()) return -1;
    if (options.command[0] == "save") {
        RegisterSkinsSaveFileDecoders();
        return org::quorvel::framework::services::RunSaveCommand(options.command);
    }
    std::fprintf(stderr, "cornerparty: unknown command '%s'\n%s", options.command[0].c_str(), Usage());
    return 2;
}

int Platform::RunLoop(const Options& options) {
    engine::FrameLimiter limiter;
    // Phones play in real time, so a headless run serving them keeps to it too.
    limiter.setEnabled(!options.headless || PhoneSeats::Instance());
    int frame = 0;
    while (!engine::Application::quitRequested()) {
        if (options.frames >= 0 && frame >= options.frames) break;
        if (const int signal = engine::QuitSignals::Received()) {
            engine::Debug::Log(std::string("cornerparty: ") + engine::QuitSignals::Name(signal) + " received, shutting down");
            break;
        }
        // Headless runs are deterministic: a fixed 1/60 s per frame. Windowed runs use real time,
        // which the limiter clamps so a long stall does not become one giant step.
        float measured = limiter.Tick();
        float dt = options.headless ? 1.0f / 60.0f : measured;
        engine::Engine::Get().Frame(dt);
        launcher_.Step();
        if (frame == 0 && options.markFirstFrame) {
            if (engine::Window::hasGL()) glFinish();  // drawn, not just queued
            std::printf("first-frame\n");
            std::fflush(stdout);
        }
        ++frame;
    }
    // Stopped from outside: the caller reports it; a script cut short is no failure of its own.
    if (engine::QuitSignals::Received()) return 0;
    if (!script_) return 0;
    if (!script_->finished()) {
        std::fprintf(stderr, "cornerparty: --script: %s did not finish within %d frames\n", options.script.c_str(),
                     options.frames);
        return 1;
    }
    if (script_->exitCode() != 0) {
        std::fprintf(stderr, "cornerparty: --script failed: %s\n", script_->failure().c_str());
        return script_->exitCode();
    }
    return 0;
}

void Platform::OnTournamentFinished(const TournamentRun& run) {
    std::printf("%s\n", TournamentEndLine(run).c_str());
    std::fflush(stdout);
    if (quitAfterTournament_) engine::Application::Quit();
}

void Platform::Stop() {
    MatchServices::ReportMatchEnd = nullptr;
    TournamentController::Instance().OnFinished.Remove({this, &Platform::OnTournamentFinished});
    if (!started_) return;
    if (script_) script_->Uninstall();
    if (windowed_ && engine::Window::mode() == engine::WindowMode::Windowed) {
        org::quorvel::framework::WindowSettings window;
        engine::Window::restoredSize(window.width, window.height);
        window.fullscreen = engine::Window::isFullscreen();
        window.Save(dataFolder_);
    }
    if (capture_) {
        engine::AudioLevels levels;
        const bool written = capture_->Finish(capturePath_, levels);
        std::printf("audio-capture %s\n", levels.Line().c_str());
        if (!written) std::fprintf(stderr, "cornerparty: --audio-capture: cannot write %s\n", capturePath_.c_str());
        capture_.reset();
    }
    PhoneSeats::TurnOff();
    PinLoadedLibraries();
    engine::Engine::Get().Reset();
    engine::PhysicsServer::Shutdown();
    engine::AudioServer::Shutdown();
    engine::InputServer::Shutdown();
    engine::ui::UIServer::Shutdown();
    engine::RenderServer::Shutdown();
    SDL_Quit();
    engine::Debug::SetLogFile({});
}

}  // namespace cornerparty
