/*
 * Computes group volumes through the parent chain and lets callers set them by exposed parameter
 * name. Volumes are stored in decibels and become linear gain only when EffectiveGain is asked. A
 * parameter must be exposed before SetFloat, GetFloat or ClearFloat can reach its group.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/core/Application.h"

namespace engine {

// Decibels add where linear gains would multiply: -6 under a parent at -6 gives -12 dB, about
// 0.25. A silent group returns at once, so a boost further up cannot make it audible again.
float AudioMixerGroup::EffectiveGain() const {
    float db = 0.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_.get()) {
        const float v = g->volumeDb();
        if (v <= kSilenceDb) return 0.0f;
        db += v;
    }
    return AudioMixer::DbToLinear(db);
}

float AudioMixer::DbToLinear(float db) { return db <= AudioMixerGroup::kSilenceDb ? 0.0f : std::pow(10.0f, db / 20.0f); }

// 1e-4 is exactly -80 dB, so the two conversions meet at the same floor, and log10 never sees zero
// or a negative gain.
float AudioMixer::LinearToDb(float gain) {
    return gain <= 1e-4f ? AudioMixerGroup::kSilenceDb : 20.0f * std::log10(gain);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) { return std::make_shared<AudioMixer>(std::move(name)); }

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    // master() returns the front element, so this group must exist and stay first.
    groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name, std::shared_ptr<AudioMixerGroup> parent) {
    // The existing group keeps its own parent; the one passed in is ignored.
    if (auto existing = FindGroup(name)) {
        Debug::LogError("AudioMixer.AddGroup: group '" + name + "' already exists in '" + name_ + "'");
        return existing;
    }
    if (!parent) parent = master();
    auto g = std::make_shared<AudioMixerGroup>(name, std::move(parent));
    groups_.push_back(g);
    return g;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g;
    return nullptr;
}

bool AudioMixer::ExposeParameter(const std::string& parameter, const std::shared_ptr<AudioMixerGroup>& group) {
    if (parameter.empty() || !group) {
        Debug::LogError("AudioMixer.ExposeParameter: empty name or group in '" + name_ + "'");
        return false;
    }
    // Exposing a name again points it at the new group instead of adding a second entry.
    for (auto& e : exposed_)
        if (e.name == parameter) {
            e.group = group;
            return true;
        }
    exposed_.push_back({parameter, group});
    return true;
}

// The pointer goes into exposed_, so it holds only until ExposeParameter adds an entry. The op
// text serves only the log message.
const AudioMixer::Exposed* AudioMixer::Find(std::string_view parameter, const char* op) const {
    for (const auto& e : exposed_)
        if (e.name == parameter) return &e;
    Debug::LogError(std::string("AudioMixer.") + op + ": no exposed parameter '" + std::string(parameter) + "' in '" +
                    name_ + "'");
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float valueDb) {
    const Exposed* e = Find(parameter, "SetFloat");
    if (!e) return false;
    // A NaN would pass the silence comparisons and spread through the gain into the output
    // samples.
    if (!std::isfinite(valueDb)) {
        Debug::LogError("AudioMixer.SetFloat: '" + std::string(parameter) + "' needs a finite value");
        return false;
    }
    e->group->setVolumeDb(valueDb);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& valueDb) const {
    const Exposed* e = Find(parameter, "GetFloat");
    if (!e) return false;
    valueDb = e->group->volumeDb();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    const Exposed* e = Find(parameter, "ClearFloat");
    if (!e) return false;
    e->group->setVolumeDb(0.0f);
    return true;
}

}  // namespace engine
