#pragma once
// 16-bit PCM WAV writing (the offline sound tool builds this file on its own).
#include <string>
#include <vector>

namespace engine {

// Samples are interleaved floats in [-1, 1]; values outside are clipped. False on I/O failure.
bool WriteWav16(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate);

}  // namespace engine
