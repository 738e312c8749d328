/*
 * Records the server's mixed stereo stream in memory through a tap, then reduces it to duration,
 * peak, RMS, clip count and per-group levels, and can save it as a WAV. Start empties the buffer,
 * notes the server's running clip counter and turns metering on. Finish relies on all three, so it
 * belongs after a Start.
 */
#include "engine/audio/AudioCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioServer.h"
#include "engine/audio/WavFile.h"

namespace engine {

std::string AudioLevels::Line() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "seconds=%.2f peak=%.3f rms=%.4f clipped=%llu", seconds, peak, rms,
                  static_cast<unsigned long long>(clipped));
    std::string line = buf;
    for (const Group& g : groups) {
        std::snprintf(buf, sizeof buf, " %s=%.3f/%.4f", g.name.c_str(), g.peak, g.rms);
        line += buf;
    }
    return line;
}

void AudioCapture::Start() {
    AudioServer& server = AudioServer::Get();
    samples_.clear();
    clippedAtStart_ = server.clippedSamples();
    server.SetMetering(true);
    server.SetTap([this](const float* mix, int frames) { samples_.insert(samples_.end(), mix, mix + 2 * frames); });
    running_ = true;
}

bool AudioCapture::Finish(const std::string& path, AudioLevels& levels) {
    AudioServer& server = AudioServer::Get();
    if (running_) {
        // SetTap takes the mixer's lock, so once it returns no mix is still appending to samples_.
        server.SetTap(nullptr);
        running_ = false;
    }
    levels = AudioLevels{};
    const int rate = server.outputRate();
    // Two samples make a frame: 96000 samples at 48000 Hz give 1.0 second.
    levels.seconds = static_cast<double>(samples_.size()) / 2.0 / rate;
    double sum = 0.0;
    for (float s : samples_) {
        levels.peak = std::max(levels.peak, std::fabs(s));
        sum += static_cast<double>(s) * s;
    }
    levels.rms = samples_.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
    levels.clipped = server.clippedSamples() - clippedAtStart_;
    // Read before SetMetering(false), which clears the meters.
    for (const auto& m : server.Meters()) levels.groups.push_back({m.group, m.peak, m.rms()});
    server.SetMetering(false);
    return path.empty() || WriteWav16(path, samples_, 2, rate);
}

}  // namespace engine
