/*
 * Turns a haptic kind into a two-motor pattern and plays it on each game controller SDL lists, or
 * on the device's own motor when no pad accepts it. Opened handles are kept between calls and
 * reused until Shutdown. No SDL subsystem is started here; each use first checks that it is up, so
 * Shutdown has to come before SDL's subsystems stop if it is to close the handles itself.
 */
#include "engine/audio/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"

namespace engine {

namespace {
// Holds only the pads Vibrate opened itself. Pads that were already open are rumbled too, but
// Shutdown leaves them alone.
std::vector<SDL_GameController*>& OpenedPads() {
    static std::vector<SDL_GameController*> pads;
    return pads;
}

// The device's own vibration motor (phones, tablets), for when no pad takes the rumble.
SDL_Haptic*& DeviceHaptic() {
    static SDL_Haptic* haptic = nullptr;
    return haptic;
}

// Opens the motor on first use. If opening or rumble setup fails, the cached handle stays null and
// the next call tries again.
bool RumbleDevice(const HapticPattern& p) {
    if (!SDL_WasInit(SDL_INIT_HAPTIC) || SDL_NumHaptics() < 1) return false;
    SDL_Haptic*& h = DeviceHaptic();
    if (!h) {
        h = SDL_HapticOpen(0);
        if (!h) return false;
        if (SDL_HapticRumbleInit(h) != 0) {
            SDL_HapticClose(h);
            h = nullptr;
            return false;
        }
    }
    // This call takes a single strength, so the stronger of the two wins: Light, with 0.1 and 0.3,
    // plays at 0.3 for 30 ms.
    return SDL_HapticRumblePlay(h, std::max(p.lowFrequency, p.highFrequency), static_cast<Uint32>(p.durationMs)) == 0;
}
}  // namespace

HapticPattern Haptics::PatternFor(HapticFeedback kind) {
    switch (kind) {
        case HapticFeedback::Warning: return {0.5f, 0.7f, 150};
        case HapticFeedback::Failure: return {0.8f, 0.9f, 250};
        case HapticFeedback::Success: return {0.3f, 0.6f, 120};
        case HapticFeedback::VeryLight: return {0.0f, 0.15f, 20};
        case HapticFeedback::Light: return {0.1f, 0.3f, 30};
        case HapticFeedback::Medium: return {0.35f, 0.5f, 50};
        case HapticFeedback::Heavy: return {0.8f, 1.0f, 80};
        case HapticFeedback::Default: return {0.5f, 0.5f, 100};
        case HapticFeedback::Vibrate: return {1.0f, 1.0f, 400};
        case HapticFeedback::Selection: return {0.0f, 0.2f, 15};
    }
    // Reached only by a value outside the enum.
    return {0.0f, 0.0f, 0};
}

const char* Haptics::Name(HapticFeedback kind) {
    switch (kind) {
        case HapticFeedback::Warning: return "WARNING";
        case HapticFeedback::Failure: return "FAILURE";
        case HapticFeedback::Success: return "SUCCESS";
        case HapticFeedback::VeryLight: return "VERY_LIGHT";
        case HapticFeedback::Light: return "LIGHT";
        case HapticFeedback::Medium: return "MEDIUM";
        case HapticFeedback::Heavy: return "HEAVY";
        case HapticFeedback::Default: return "DEFAULT";
        case HapticFeedback::Vibrate: return "VIBRATE";
        case HapticFeedback::Selection: return "SELECTION";
    }
    return "UNKNOWN";
}

void Haptics::Vibrate(HapticFeedback kind) {
    // Counted before the range check, so an unknown kind is a request too.
    ++requests_;
    const int k = static_cast<int>(kind);
    // Relies on Selection being the last enumerator; a kind added after it would be refused here.
    if (k < 0 || k > static_cast<int>(HapticFeedback::Selection)) {
        Debug::LogError("Haptics.Vibrate: unknown kind " + std::to_string(k));
        return;
    }
    const HapticPattern p = PatternFor(kind);
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (RumbleDevice(p)) ++rumbles_;
        return;
    }
    // Remembered so the end of the loop can tell whether a pad took this request.
    const int before = rumbles_;
    auto& pads = OpenedPads();
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Finds a pad that is already open, so each is opened and stored once rather than on every
        // call.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (!pad) {
            pad = SDL_GameControllerOpen(i);
            if (!pad) continue;
            pads.push_back(pad);
        }
        // Maps 0..1 to SDL's 16-bit range, dropping the fraction: 0.5 becomes 32767.
        if (SDL_GameControllerRumble(pad, static_cast<Uint16>(p.lowFrequency * 65535.0f),
                                     static_cast<Uint16>(p.highFrequency * 65535.0f), static_cast<Uint32>(p.durationMs)) == 0)
            ++rumbles_;
    }
    if (rumbles_ == before && RumbleDevice(p)) ++rumbles_;
}

void Haptics::Shutdown() {
    auto& pads = OpenedPads();
    // SDL's handles are valid only while their subsystem runs; after that they are dropped without
    // a close call.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (SDL_GameController* pad : pads) SDL_GameControllerClose(pad);
    pads.clear();
    if (SDL_Haptic*& h = DeviceHaptic(); h && SDL_WasInit(SDL_INIT_HAPTIC)) SDL_HapticClose(h);
    DeviceHaptic() = nullptr;
}

}  // namespace engine
