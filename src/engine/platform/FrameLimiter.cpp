#include "engine/platform/FrameLimiter.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/platform/Window.h"

namespace engine {

namespace {
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

FrameLimiter::FrameLimiter() { Reset(); }

void FrameLimiter::Reset() {
    last_ = Now();
    next_ = last_;
}

float FrameLimiter::Tick() {
    int fps = Application::targetFrameRate();
    // When vsync already holds the loop at the target, sleeping as well would miss refreshes.
    int hz = Window::vsync() ? Window::refreshRate() : 0;
    bool paced = enabled_ && fps > 0 && !(hz > 0 && fps >= hz - 1);
    if (paced) {
        double period = 1.0 / fps;
        next_ += period;
        double now = Now();
        // Fell far behind (a hitch or a breakpoint): restart the schedule instead of racing.
        if (now - next_ > period * 4) next_ = now;
        // Sleep most of the wait, spin the last millisecond for accuracy.
        while ((now = Now()) < next_) {
            double left = next_ - now;
            if (left > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.001));
            else std::this_thread::yield();
        }
    }
    double now = Now();
    double dt = now - last_;
    last_ = now;
    if (!paced) next_ = now;
    return static_cast<float>(std::clamp(dt, 0.0, 0.25));
}

}  // namespace engine
