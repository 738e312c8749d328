/*
 * Writes float samples as a 16-bit PCM WAV file: a 44-byte header, then the samples in the order
 * given.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace engine {

namespace {
void Put32(std::ofstream& f, std::uint32_t v) {
    // Shifting the bytes out lowest first gives the little-endian order WAV needs on any host.
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    f.write(b, 4);
}
void Put16(std::ofstream& f, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
}  // namespace

bool WriteWav16(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate) {
    if (channels < 1 || sampleRate < 1) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    f.write("RIFF", 4);
    // The size of everything after this field: 36 more header bytes plus the data, so 100 samples
    // give 236.
    Put32(f, 36 + dataBytes);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, static_cast<std::uint16_t>(channels));
    Put32(f, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, 176400 for 44100 Hz stereo; the next field is the bytes per frame, 4 for
    // stereo.
    Put32(f, static_cast<std::uint32_t>(sampleRate * channels * 2));
    Put16(f, static_cast<std::uint16_t>(channels * 2));
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, dataBytes);
    for (float s : interleaved) {
        // Clamped first, because a larger value would not fit 16 bits. Full scale becomes 32767 or
        // -32767.
        const float c = std::clamp(s, -1.0f, 1.0f);
        Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    return static_cast<bool>(f);
}

}  // namespace engine
