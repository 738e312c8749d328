#pragma once
// Decoded sound: interleaved float samples in [-1, 1] at a given rate.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Bad arguments are logged and give null.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels, int frequency);
    // Any WAV that SDL reads (8/16/32-bit, float); the name is the file's stem.
    static std::shared_ptr<AudioClip> Load(const std::string& path);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames, i.e. samples per channel.
    int samples() const { return frames_; }
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }

    AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency);

private:
    std::string name_;
    std::vector<float> data_;
    int channels_ = 1;
    int frequency_ = 44100;
    int frames_ = 0;
};

}  // namespace engine
