#pragma once
// Short rumbles on game pads for the game's haptic kinds, or on the device's own motor when no pad
// takes them; nothing happens without either.
namespace engine {

// Same order as the game's vibration types.
enum class HapticFeedback { Warning, Failure, Success, VeryLight, Light, Medium, Heavy, Default, Vibrate, Selection };

struct HapticPattern {
    float lowFrequency;   // 0..1 strength of the heavy motor
    float highFrequency;  // 0..1 strength of the light motor
    int durationMs;
};

class Haptics {
public:
    static void Vibrate(HapticFeedback kind);
    static HapticPattern PatternFor(HapticFeedback kind);
    static const char* Name(HapticFeedback kind);
    // Requests so far (with or without a pad), and how many reached a pad.
    static int requestCount() { return requests_; }
    static int rumbleCount() { return rumbles_; }
    // Closes the pads opened for rumble.
    static void Shutdown();

private:
    static inline int requests_ = 0;
    static inline int rumbles_ = 0;
};

}  // namespace engine
