/*
 * Saves the screen into numbered PNG files and polls a few keys. A request hides the frame-time
 * overlay and starts a coroutine, which waits in real time, so time stopped with Space does not
 * hold it up, and then calls CaptureNow. That picks a free path, reads the screen through the
 * replaceable Capture function and records the path after a successful save. The language run
 * repeats the capture after each switch, and each language gets its own folder.
 */
#include "framework/debug/ServiceScreenshots.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderServer.h"
#include "framework/debug/FPSManager.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/log/Log.h"
#include "framework/services/ads/ServiceAds.h"

namespace org::quorvel::framework::services {

namespace fs = std::filesystem;

namespace {
constexpr float BEFORE_CAPTURE_SECONDS = 0.2f;
constexpr float AFTER_CAPTURE_SECONDS = 2.0f;

// Without a render server the image is empty, which CaptureNow reports as a failed capture.
engine::ImageData CaptureRenderer() {
    auto* rs = engine::RenderServer::Get();
    return rs ? rs->CaptureScreen() : engine::ImageData();
}
}  // namespace

void ServiceScreenshots::Awake() {
    _instance = this;
    // A function assigned before Awake is kept.
    if (!Capture) Capture = CaptureRenderer;
}

void ServiceScreenshots::OnDestroy() {
    // If another instance has since taken the pointer, it is left alone.
    if (_instance == this) _instance = nullptr;
}

void ServiceScreenshots::Update() {
    using engine::Input;
    using engine::Key;
    // Any running speed becomes 0, and the next press sets 1, not the earlier speed.
    if (Input::GetKeyDown(Key::Space)) engine::Time::setTimeScale(engine::Time::timeScale() == 0.0f ? 1.0f : 0.0f);
    if (Input::GetKeyDown(Key::A)) ServiceAds::Instance().EmulateBanner();
    else if (Input::GetKeyDown(Key::S)) TakeScreenshot();
}

void ServiceScreenshots::HideFps() {
    // The search happens once and a null result is remembered too, so an overlay created after the
    // first request is not picked up.
    if (!_fpsSearched) {
        _fpsSearched = true;
        _fpsManager = FPSManager::Instance();
    }
    if (_fpsManager) _fpsManager->gameObject()->SetActive(false);
}

void ServiceScreenshots::TakeScreenshot() {
    HideFps();
    StartCoroutine(ScreenshotRoutine());
}

void ServiceScreenshots::TakeScreenshotForAllLanguages() {
    HideFps();
    StartCoroutine(AllLanguagesRoutine());
}

std::optional<std::string> ServiceScreenshots::FreeFileName() const {
    const std::string language = ServiceLocalization::GetId(ServiceLocalization::Instance().CurrentLanguage());
    const fs::path folder = fs::path(engine::Application::persistentDataPath()) / "1_Data" / "Screenshots" / language /
                            (std::to_string(engine::Screen::width()) + "_" + std::to_string(engine::Screen::height()));
    std::error_code ec;
    // Numbers are tried upwards and gaps are reused: with 101.png and 103.png present, the result
    // is 102.png.
    for (int n = FIRST_NUMBER; n <= LAST_NUMBER; ++n) {
        const fs::path file = folder / (std::to_string(n) + ".png");
        // On a file system error exists returns false, so that number counts as free.
        if (!fs::exists(file, ec)) return file.string();
    }
    return std::nullopt;
}

bool ServiceScreenshots::CaptureNow() {
    const std::optional<std::string> path = FreeFileName();
    if (!path) {
        Log::E("ServiceScreenshots.TakeScreenshot", "every number from 101 to 199 is taken in this folder; nothing saved");
        return false;
    }
    std::error_code ec;
    // FreeFileName only composes the path, so the folder has to be made before the first capture
    // for a language and size.
    fs::create_directories(fs::path(*path).parent_path(), ec);
    // At the error level on purpose, so the path stands out in the console.
    engine::Debug::LogError("ServiceScreenshots: " + *path);
    const engine::ImageData image = Capture ? Capture() : engine::ImageData();
    if (image.empty() || !image.SavePNG(*path)) {
        Log::E("ServiceScreenshots.TakeScreenshot", "cannot capture the screen into " + *path);
        return false;
    }
    // Reached only after the file was written, so failed captures are not listed.
    _saved.push_back(*path);
    return true;
}

engine::Routine ServiceScreenshots::ScreenshotRoutine() {
    // The overlay was hidden just before this; the wait lets frames be drawn without it before the
    // screen is read.
    co_await engine::WaitForSecondsRealtime{BEFORE_CAPTURE_SECONDS};
    CaptureNow();
    co_await engine::WaitForSecondsRealtime{AFTER_CAPTURE_SECONDS};
}

engine::Routine ServiceScreenshots::AllLanguagesRoutine() {
    auto& localization = ServiceLocalization::Instance();
    // Copied before the loop, because each switch below changes the current language.
    const SystemLanguage original = localization.CurrentLanguage();
    for (const auto& language : localization.SupportLanguages()) {
        if (!language || !language->IsAvailable) continue;
        // The switch has to come before the capture, since the file's folder is named after the
        // current language.
        localization.ChangeLanguage(language->Id);
        // Texts redraw on the change; give layouts a frame, then the usual settle time.
        co_await engine::NextFrame{};
        co_await engine::WaitForSecondsRealtime{BEFORE_CAPTURE_SECONDS};
        CaptureNow();
    }
    // A developer's tool: the language it started in is put back (and kept as the chosen one).
    if (localization.CurrentLanguage() != original) localization.ChangeLanguage(original);
}

}  // namespace org::quorvel::framework::services
