/*
 * Renders a list of tones into one mono buffer by adding them together. Add and Arpeggio queue
 * tones, and Render then builds each sample from oscillator, low-pass and envelope. Render changes
 * no member and restarts the noise from the stored seed, so the same tones and seed repeat the
 * same sound. It does not limit the sum, so overlapping tones can pass full scale;
 * NormalizeLoudness is a separate step on the finished buffer.
 */
#include "engine/audio/SynthSound.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTwoPi = 6.283185307179586f;

// Phase counts cycles from 0 up to 1, not radians. Noise ignores it, so a noise tone's frequency
// has no effect.
float Wave(SynthWave w, float phase, std::uint32_t& noise) {
    switch (w) {
        case SynthWave::Sine: return std::sin(kTwoPi * phase);
        // Starts at the top: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
        case SynthWave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case SynthWave::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case SynthWave::Saw: return 2.0f * phase - 1.0f;
        case SynthWave::Noise:
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    }
    return 0.0f;
}
}  // namespace

SynthSound::SynthSound(float lengthSeconds, int sampleRate)
    : length_(std::max(0.0f, lengthSeconds)), rate_(std::max(1000, sampleRate)) {}

SynthSound& SynthSound::Add(const SynthTone& tone) {
    tones_.push_back(tone);
    return *this;
}

SynthSound& SynthSound::Arpeggio(const std::vector<float>& frequencies, float start, float step, const SynthTone& shape) {
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        SynthTone t = shape;
        t.frequency = frequencies[i];
        t.start = start + step * static_cast<float>(i);
        tones_.push_back(t);
    }
    return *this;
}

float SynthSound::Note(int midi) { return 440.0f * std::pow(2.0f, (static_cast<float>(midi) - 69.0f) / 12.0f); }

std::vector<float> SynthSound::Render() const {
    const std::size_t total = static_cast<std::size_t>(std::lround(length_ * rate_));
    std::vector<float> out(total, 0.0f);
    if (total == 0) return out;
    // The xorshift in Wave would stay at 0 for ever if it started there. The state runs on from
    // tone to tone, so two noise tones differ.
    std::uint32_t noise = seed_ ? seed_ : 1u;
    const float dt = 1.0f / static_cast<float>(rate_);
    for (const SynthTone& t : tones_) {
        const long first = std::lround(t.start * rate_);
        const long count = std::lround(t.duration * rate_);
        float phase = 0.0f;
        // Share of the gap to the new sample closed at each step; 1 means no filtering. A 1000 Hz
        // cut-off at 44100 Hz gives about 0.133.
        const float smooth = t.lowpass > 0.0f ? 1.0f - std::exp(-kTwoPi * t.lowpass * dt) : 1.0f;
        float filtered = 0.0f;
        for (long i = 0; i < count; ++i) {
            const float time = static_cast<float>(i) * dt;
            float freq = t.frequency;
            // Equal times give equal ratios: a glide from 400 to 100 Hz passes 200 Hz halfway.
            if (t.endFrequency > 0.0f && t.duration > 0.0f)
                freq = t.frequency * std::pow(t.endFrequency / t.frequency, time / t.duration);
            if (t.vibratoCents != 0.0f)
                freq *= std::pow(2.0f, t.vibratoCents / 1200.0f * std::sin(kTwoPi * t.vibratoHz * time));
            float env = t.attack > 0.0f ? std::min(1.0f, time / t.attack) : 1.0f;
            if (t.decay > 0.0f && time > t.attack) env *= std::exp(-(time - t.attack) / t.decay);
            const float left = t.duration - time;
            // Multiplies whatever attack and decay left, so on a very short tone the fades overlap
            // instead of jumping.
            if (t.release > 0.0f && left < t.release) env *= std::max(0.0f, left / t.release);
            filtered += (Wave(t.wave, phase, noise) - filtered) * smooth;
            const float s = filtered * env * t.volume;
            // Adding up the phase keeps the wave continuous while glide or vibrato changes the
            // frequency; computing it from time would make it jump.
            phase += freq * dt;
            phase -= std::floor(phase);
            long at = first + i;
            // A tone with a negative start loses its early samples, but phase and filter have
            // already moved on, so it enters mid-wave.
            if (at < 0) continue;
            if (static_cast<std::size_t>(at) >= total) {
                if (!wrap_) break;
                at %= static_cast<long>(total);
            }
            out[static_cast<std::size_t>(at)] += s;
        }
    }
    return out;
}

float SynthSound::LoudestRms(const std::vector<float>& samples, int sampleRate) {
    const std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(sampleRate / 20));
    if (samples.empty()) return 0.0f;
    double sum = 0.0, best = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        // Slides the window by dropping the sample that left it. Until the window fills, the sum
        // is divided by the samples seen so far.
        if (i >= window) sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        best = std::max(best, sum / static_cast<double>(std::min(window, i + 1)));
    }
    return static_cast<float>(std::sqrt(std::max(0.0, best)));
}

void SynthSound::NormalizeLoudness(std::vector<float>& samples, int sampleRate, float targetRms, float peakLimit) {
    const float rms = LoudestRms(samples, sampleRate);
    // Near silence is left as it is, which also avoids a huge gain.
    if (rms <= 1e-6f) return;
    float gain = targetRms / rms;
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // The peak limit wins over the loudness: RMS 0.1 and peak 0.6 with target 0.2 ask for gain 2,
    // but a limit of 0.95 allows about 1.58.
    if (peak * gain > peakLimit) gain = peakLimit / peak;
    for (float& s : samples) s *= gain;
}

}  // namespace engine
