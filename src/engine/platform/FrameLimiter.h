#pragma once
// Paces the main loop: sleeps until the next frame is due at Application::targetFrameRate() and
// returns the real time since the previous call. No sleeping when the rate is <= 0, when
// disabled (headless runs go as fast as they can), or when vsync at the display's refresh rate
// already paces the loop.
namespace engine {

class FrameLimiter {
public:
    FrameLimiter();
    // Waits as needed and returns the seconds elapsed since the previous Tick (clamped to 0.25 s).
    float Tick();
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    void Reset();

private:
    double last_ = 0.0;
    double next_ = 0.0;
    bool enabled_ = true;
};

}  // namespace engine
