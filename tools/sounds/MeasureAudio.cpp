// Levels of a recording: the game's --audio-capture WAV, or the raw float stereo stream SDL's disk
// audio driver writes. Prints length, peak, RMS, the loudest second's RMS, samples at full scale and
// the DC offset, so a mix can be checked for clipping and loudness without listening.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Walks the RIFF chunks and appends the samples, channels still interleaved, scaled to -1.0 up to
// just under 1.0. A false return makes main take the same bytes as raw floats.
bool ReadWav16(const std::vector<char>& bytes, std::vector<float>& out, int& channels, int& rate) {
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    // Low byte first. The unsigned char casts keep a byte of 0x80 or more from sign-extending over
    // the high byte.
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::size_t at = 12;
    int bits = 0;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.data() + at, 4);
        const std::size_t size = u32(at + 4);
        // Offsets count from the chunk id, so the 8-byte chunk header is included: the fields read
        // end at 24.
        if (id == "fmt " && at + 24 <= bytes.size()) {
            channels = static_cast<int>(u16(at + 10));
            rate = static_cast<int>(u32(at + 12));
            bits = static_cast<int>(u16(at + 22));
        } else if (id == "data") {
            // bits is still 0 if no fmt chunk came first, so data ahead of fmt is rejected too.
            if (bits != 16 || channels < 1) return false;
            // A declared size running past the end of the file is cut to the bytes present.
            const std::size_t end = std::min(bytes.size(), at + 8 + size);
            for (std::size_t i = at + 8; i + 1 < end; i += 2)
                out.push_back(static_cast<float>(static_cast<std::int16_t>(u16(i))) / 32768.0f);
            return true;
        }
        // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: measure FILE.wav | FILE.raw (float stereo 44100 Hz)\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<float> s;
    int channels = 2, rate = 44100;
    // The highest 16-bit sample is 32767, which scales to just below 1.0; raw floats use 1.0
    // itself.
    float fullScale = 32767.0f / 32768.0f;
    if (!ReadWav16(bytes, s, channels, rate)) {
        // Integer division drops a partial float at the end.
        s.resize(bytes.size() / sizeof(float));
        std::memcpy(s.data(), bytes.data(), s.size() * sizeof(float));
        fullScale = 1.0f;
    }
    if (s.empty()) {
        std::printf("%s: empty\n", argv[1]);
        return 1;
    }
    double sum = 0.0, dc = 0.0, loudest = 0.0, window = 0.0;
    float peak = 0.0f;
    std::size_t atFull = 0;
    // Counted in interleaved samples: 44100 Hz stereo gives 88200.
    const std::size_t second = static_cast<std::size_t>(rate) * static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double x = s[i];
        peak = std::max(peak, std::fabs(s[i]));
        if (std::fabs(s[i]) >= fullScale) ++atFull;
        sum += x * x;
        dc += x;
        window += x * x;
        // Slides the window: at i = 88200 sample 0 leaves, so 1 to 88200 remain.
        if (i >= second) window -= static_cast<double>(s[i - second]) * s[i - second];
        // Holds a mean square; the root is taken once, when printing.
        if (i + 1 >= second) loudest = std::max(loudest, window / static_cast<double>(second));
    }
    const double n = static_cast<double>(s.size());
    // Peak is an amplitude (20 log10), sum / n a power (10 log10); both floors put silence at -180
    // dBFS instead of minus infinity.
    std::printf("%s: %.2f s  peak %.3f (%.1f dBFS)  rms %.4f (%.1f dBFS)  loudest second rms %.4f  at full scale %zu  dc %.5f\n",
                argv[1], n / channels / rate, peak, 20.0 * std::log10(std::max(1e-9f, peak)), std::sqrt(sum / n),
                10.0 * std::log10(std::max(1e-18, sum / n)), std::sqrt(loudest), atFull, dc / n);
    return 0;
}
