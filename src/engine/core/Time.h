/*
 * Holds the clock as static values that Engine, a friend, can write and other code reads; apart
 * from Reset, callers can change just the time scale, the fixed step length and the frame cap.
 */
#pragma once

namespace engine {

// Frame clock. Game time is scaled by timeScale; unscaled time is real time.
class Time {
public:
    // During a fixed step this is the scaled step length: at 1/60 s and a scale of 0.5 it returns
    // 1/120 s.
    static float deltaTime() { return inFixed_ ? fixedDeltaTime_ * timeScale_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float timeScale() { return timeScale_; }
    // Negative scales become 0, so game time can stop but not run backwards.
    static void setTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    // The floor keeps the step length positive, so 0 becomes 0.0001.
    static void setFixedDeltaTime(float v) { fixedDeltaTime_ = v > 1e-4f ? v : 1e-4f; }
    static float time() { return time_; }
    static float unscaledTime() { return unscaledTime_; }
    static float realtimeSinceStartup() { return unscaledTime_; }
    static float fixedTime() { return fixedTime_; }
    static int frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixed_; }
    // Most game time simulated by physics steps in one frame.
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static void setMaximumDeltaTime(float v) { maximumDeltaTime_ = v; }

    static void Reset();

private:
    friend class Engine;
    static inline float deltaTime_ = 0.0f, unscaledDeltaTime_ = 0.0f, timeScale_ = 1.0f;
    static inline float fixedDeltaTime_ = 1.0f / 60.0f, time_ = 0.0f, unscaledTime_ = 0.0f, fixedTime_ = 0.0f;
    static inline float maximumDeltaTime_ = 1.0f / 3.0f;
    static inline int frameCount_ = 0;
    static inline bool inFixed_ = false;
};

}  // namespace engine
