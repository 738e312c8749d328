#pragma once
// Store screenshots and quick checks on a desktop, in debug builds: Space stops or restarts time,
// A shows or hides the stand-in banner, S saves the screen as a PNG under
// "<data folder>/1_Data/Screenshots/<language>/<width>_<height>/<101..199>.png". The run over every
// language switches through each one, captures it and puts the player's language back.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/ImageData.h"

namespace org::quorvel::framework {
class FPSManager;
}

namespace org::quorvel::framework::services {

class ServiceScreenshots : public engine::Component {
public:
    static constexpr int FIRST_NUMBER = 101;
    static constexpr int LAST_NUMBER = 199;
    static ServiceScreenshots* Instance() { return _instance; }

    void TakeScreenshot();
    void TakeScreenshotForAllLanguages();

    // The first free file for the current language and screen size, or none when 101..199 are all taken.
    std::optional<std::string> FreeFileName() const;

    // Reads the screen; the renderer's unless replaced (tests).
    std::function<engine::ImageData()> Capture;
    // Paths written so far, oldest first.
    const std::vector<std::string>& Saved() const { return _saved; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::Routine ScreenshotRoutine();
    engine::Routine AllLanguagesRoutine();
    void HideFps();
    bool CaptureNow();

    static inline ServiceScreenshots* _instance = nullptr;
    FPSManager* _fpsManager = nullptr;
    bool _fpsSearched = false;
    std::vector<std::string> _saved;
};

}  // namespace org::quorvel::framework::services
