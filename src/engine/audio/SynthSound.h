#pragma once
// Small procedural sound maker: enveloped tones (sine, triangle, square, saw, noise) laid out
// on a timeline and rendered to mono float samples. Depends on nothing but the standard library,
// so the offline sound tool can build it on its own.
#include <cstdint>
#include <vector>

namespace engine {

enum class SynthWave { Sine, Triangle, Square, Saw, Noise };

struct SynthTone {
    SynthWave wave = SynthWave::Sine;
    float frequency = 440.0f;
    float endFrequency = 0.0f;  // > 0: glides there over the tone (exponentially)
    float start = 0.0f;         // seconds into the sound
    float duration = 0.1f;
    float volume = 1.0f;
    float attack = 0.005f;      // linear rise
    float decay = 0.0f;         // exponential fall time constant after the attack; 0 holds
    float release = 0.01f;      // linear fade at the very end, so nothing clicks
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
    float lowpass = 0.0f;       // > 0: one-pole low-pass cut-off in Hz, softens noise and saw edges
};

class SynthSound {
public:
    explicit SynthSound(float lengthSeconds, int sampleRate = 44100);

    SynthSound& Add(const SynthTone& tone);
    // Notes one after another, every `step` seconds, each shaped like `shape`.
    SynthSound& Arpeggio(const std::vector<float>& frequencies, float start, float step, const SynthTone& shape);
    // Looping sounds: whatever rings past the end comes back in at the start.
    SynthSound& Wrap(bool wrap) { wrap_ = wrap; return *this; }
    SynthSound& Seed(std::uint32_t seed) { seed_ = seed; return *this; }

    std::vector<float> Render() const;
    int sampleRate() const { return rate_; }
    float length() const { return length_; }

    // Frequency of a MIDI note number (69 = A4 = 440 Hz).
    static float Note(int midi);
    // Scales to a loudest-window RMS of targetRms, then keeps peaks under peakLimit.
    static void NormalizeLoudness(std::vector<float>& samples, int sampleRate, float targetRms = 0.2f,
                                  float peakLimit = 0.95f);
    // RMS of the loudest 50 ms window: what a listener hears as the sound's level.
    static float LoudestRms(const std::vector<float>& samples, int sampleRate);

private:
    float length_;
    int rate_;
    bool wrap_ = false;
    std::uint32_t seed_ = 0x2545F491u;
    std::vector<SynthTone> tones_;
};

}  // namespace engine
