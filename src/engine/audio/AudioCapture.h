#pragma once
// Records the game's mixed output for level checks: every mixed buffer is kept, with the mixer
// groups' meters, and written as a 16-bit stereo WAV at the end. With the server in silent mode the
// mix advances with frame time, so a headless run records exactly what a player would have heard.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioLevels {
    double seconds = 0.0;
    float peak = 0.0f;
    float rms = 0.0f;
    std::uint64_t clipped = 0;  // samples the mixer had to clamp at full scale
    struct Group {
        std::string name;
        float peak = 0.0f;
        float rms = 0.0f;
    };
    std::vector<Group> groups;
    // "seconds=... peak=... rms=... clipped=... Music=peak/rms ..." on one line.
    std::string Line() const;
};

class AudioCapture {
public:
    // Starts recording the server's mix (replacing any other tap).
    void Start();
    // Stops, and writes the recording when a path is given. False when the file cannot be written.
    bool Finish(const std::string& path, AudioLevels& levels);
    const std::vector<float>& samples() const { return samples_; }

private:
    std::vector<float> samples_;
    std::uint64_t clippedAtStart_ = 0;
    bool running_ = false;
};

}  // namespace engine
