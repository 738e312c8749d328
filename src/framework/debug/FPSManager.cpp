/*
 * Averages the real frame time on each updater tick and draws it, with heap usage, as two labels.
 * Start registers for ticks and OnDestroy takes the registration back. Nothing is drawn until both
 * static callbacks are set.
 */
#include "framework/debug/FPSManager.h"

#include <malloc.h>

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace org::quorvel::framework {

void FPSManager::Awake() {
    if (ClaimInstance(this)) instance = this;
}

void FPSManager::Start() {
    engine::Application::setTargetFrameRate(60);
    if (Updater* u = Updater::Instance()) {
        u->Add(static_cast<ITick*>(this));
        _registered = true;
    }
}

void FPSManager::OnDestroy() {
    if (_registered)
        if (Updater* u = Updater::Instance()) u->Remove(static_cast<ITick*>(this));
    if (instance == this) instance = nullptr;
    ReleaseInstance(this);
}

void FPSManager::Tick() {
    // Real frame time: a paused match must not read as infinite frames per second.
    if (showFPS) deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

std::string FPSManager::FrameText() const {
    char buf[64];
    // Before the first tick the average is zero, which reads as 0 fps instead of dividing by zero.
    float fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, fps);
    return buf;
}

std::string FPSManager::MemoryText() const {
    struct mallinfo2 mi = mallinfo2();
    // Blocks obtained through mmap are not part of the arena figures, so they are added to both
    // sums.
    double allocated = static_cast<double>(mi.uordblks + mi.hblkhd);
    double reserved = static_cast<double>(mi.arena + mi.hblkhd);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f / %.0f MB", allocated / koef, reserved / koef);
    return buf;
}

void FPSManager::OnGUI() {
    if (!showFPS || !drawLabel || !screenSize) return;
    const auto [w, h] = screenSize();
    // Integer division: a height of 1080 gives font size 18 and label height 21.
    const int fontSize = (h * 2) / 120;
    const float labelH = static_cast<float>((h * 2) / 100);
    drawLabel(FrameText(), 10.0f, 85.0f, static_cast<float>(w), labelH, fontSize);
    drawLabel(MemoryText(), 10.0f, 125.0f, static_cast<float>(w), labelH, fontSize);
}

}  // namespace org::quorvel::framework
