#pragma once
// Named groups in a tree under "Master"; each group has a volume in decibels, and exposed
// parameters name group volumes so game code can switch music or sounds off (-80 dB = silence).
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixerGroup {
public:
    static constexpr float kSilenceDb = -80.0f;

    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
        : name_(std::move(name)), parent_(std::move(parent)) {}
    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
    float volumeDb() const { return volumeDb_.load(std::memory_order_relaxed); }
    void setVolumeDb(float db) { volumeDb_.store(db, std::memory_order_relaxed); }
    // Linear gain through every ancestor; 0 when any of them is at or below -80 dB. Safe on the audio thread.
    float EffectiveGain() const;

private:
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    std::atomic<float> volumeDb_{0.0f};
};

class AudioMixer {
public:
    static std::shared_ptr<AudioMixer> Create(std::string name = "Mixer");
    explicit AudioMixer(std::string name);

    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
    // Parent defaults to "Master"; a repeated name is logged and gives the existing group.
    std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name, std::shared_ptr<AudioMixerGroup> parent = nullptr);
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    // Exposes the group's volume under a parameter name.
    bool ExposeParameter(const std::string& parameter, const std::shared_ptr<AudioMixerGroup>& group);
    bool SetFloat(std::string_view parameter, float valueDb);
    bool GetFloat(std::string_view parameter, float& valueDb) const;
    // Back to 0 dB.
    bool ClearFloat(std::string_view parameter);

    static float DbToLinear(float db);
    static float LinearToDb(float gain);

private:
    struct Exposed {
        std::string name;
        std::shared_ptr<AudioMixerGroup> group;
    };
    const Exposed* Find(std::string_view parameter, const char* op) const;

    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> exposed_;
};

}  // namespace engine
