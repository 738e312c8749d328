#pragma once
// Mixes every playing source into one stereo float stream. With a device, SDL's audio thread
// pulls it; silent mode has no device and consumes the stream at the frame's real time, so
// playback still ends on time (the first source starts silent mode by itself when Install was
// never called). Tests may pull samples themselves with Mix().
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AudioMixerGroup;
class AudioSource;
struct AudioVoice;

enum class AudioMode { Device, Silent };

class AudioServer final : public EngineServer {
public:
    static constexpr int kDefaultRate = 44100;

    static AudioServer& Get();
    // Device mode opens the default output (the dummy driver when the application is headless)
    // and falls back to silent mode, with a logged error, when there is none. False on fallback.
    static bool Install(AudioMode mode = AudioMode::Device);
    static void Shutdown();

    bool installed() const { return installed_; }
    AudioMode mode() const { return mode_; }
    bool hasDevice() const { return device_ != 0; }
    int outputRate() const { return rate_; }
    float masterVolume() const { return masterVolume_.load(std::memory_order_relaxed); }
    void setMasterVolume(float v) { masterVolume_.store(v < 0.0f ? 0.0f : v, std::memory_order_relaxed); }

    // Adds the next frames of the mix to nothing: out is overwritten with interleaved stereo.
    void Mix(float* out, int frames);
    std::size_t playingVoiceCount() const;
    void StopAll();

    // Output samples that went past full scale and were clamped, since start.
    std::uint64_t clippedSamples() const { return clippedSamples_.load(std::memory_order_relaxed); }
    // Sees every mixed buffer (interleaved stereo, after the limit), on the thread that mixes.
    using MixTap = std::function<void(const float* mix, int frames)>;
    void SetTap(MixTap tap);
    // Level of each mixer group's own share of the output (voices without a group: "(none)").
    struct GroupMeter {
        std::string group;
        double sumSquares = 0.0;
        float peak = 0.0f;
        std::uint64_t samples = 0;
        std::vector<float> scratch{};
        float rms() const { return samples ? static_cast<float>(std::sqrt(sumSquares / static_cast<double>(samples))) : 0.0f; }
    };
    // Metering costs a buffer per group; on only for level checks. Switching clears the meters.
    void SetMetering(bool on);
    std::vector<GroupMeter> Meters() const;

    void OnFrameEnd() override;
    int order() const override { return 100; }

private:
    friend class AudioSource;
    AudioServer() = default;
    void MixLocked(float* out, int frames);
    float* MeterBuffer(const AudioMixerGroup* group, int frames);
    void AddSource(AudioSource* s);
    void RemoveSource(AudioSource* s);
    static void Callback(void* user, unsigned char* stream, int len);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<AudioVoice>> voices_;  // under mutex_
    std::vector<AudioSource*> sources_;                // main thread only
    std::vector<float> scratch_;
    std::atomic<float> masterVolume_{1.0f};
    std::atomic<std::uint64_t> clippedSamples_{0};
    MixTap tap_;
    bool metering_ = false;
    std::vector<GroupMeter> meters_;

    double pendingFrames_ = 0.0;
    unsigned device_ = 0;
    int rate_ = kDefaultRate;
    AudioMode mode_ = AudioMode::Silent;
    bool installed_ = false;
    bool ownsAudioSubsystem_ = false;
    bool ownsControllerSubsystem_ = false;
    bool ownsHapticSubsystem_ = false;
};

}  // namespace engine
