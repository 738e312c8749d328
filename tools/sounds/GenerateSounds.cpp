// Writes the game's synthesised sounds as WAV files. Run tools/sounds/generate to rebuild them.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/SynthSound.h"
#include "engine/audio/WavFile.h"

using engine::SynthSound;
using engine::SynthTone;
using engine::SynthWave;

namespace {

constexpr int kRate = 44100;
constexpr int kMusicRate = 22050;  // a soft bed needs no more, and the file stays small

SynthTone Blip(SynthWave wave, float freq, float start, float duration, float decay, float volume = 1.0f) {
    SynthTone t;
    t.wave = wave;
    t.frequency = freq;
    t.start = start;
    t.duration = duration;
    t.decay = decay;
    t.volume = volume;
    return t;
}

// Two quick rising sine blips.
SynthSound Coin() {
    SynthSound s(0.36f, kRate);
    s.Add(Blip(SynthWave::Sine, SynthSound::Note(83), 0.0f, 0.09f, 0.05f));
    s.Add(Blip(SynthWave::Sine, SynthSound::Note(88), 0.07f, 0.29f, 0.09f));
    s.Add(Blip(SynthWave::Sine, SynthSound::Note(100), 0.07f, 0.2f, 0.05f, 0.2f));
    return s;
}

// One bright chime: a fundamental with quickly fading upper partials.
SynthSound Coin2() {
    SynthSound s(0.55f, kRate);
    const float f = SynthSound::Note(91);
    s.Add(Blip(SynthWave::Sine, f, 0.0f, 0.55f, 0.16f));
    s.Add(Blip(SynthWave::Sine, f * 2.0f, 0.0f, 0.4f, 0.08f, 0.35f));
    s.Add(Blip(SynthWave::Sine, f * 3.01f, 0.0f, 0.25f, 0.04f, 0.15f));
    return s;
}

// Short woody tick: a falling low sine knock under a tiny noise burst.
SynthSound Click() {
    SynthSound s(0.06f, kRate);
    SynthTone knock = Blip(SynthWave::Sine, 900.0f, 0.0f, 0.06f, 0.012f);
    knock.endFrequency = 420.0f;
    knock.attack = 0.001f;
    s.Add(knock);
    SynthTone noise = Blip(SynthWave::Noise, 0.0f, 0.0f, 0.012f, 0.003f, 0.35f);
    noise.attack = 0.0005f;
    noise.release = 0.004f;
    s.Add(noise);
    return s;
}

// The lighter button tick.
SynthSound UiClick() {
    SynthSound s(0.045f, kRate);
    SynthTone tick = Blip(SynthWave::Triangle, 1500.0f, 0.0f, 0.045f, 0.008f);
    tick.endFrequency = 900.0f;
    tick.attack = 0.001f;
    s.Add(tick);
    return s;
}

// Very short click of the wheel's arrow passing a peg.
SynthSound SpinArrow() {
    SynthSound s(0.03f, kRate);
    SynthTone tick = Blip(SynthWave::Triangle, 2200.0f, 0.0f, 0.03f, 0.005f);
    tick.endFrequency = 1300.0f;
    tick.attack = 0.0005f;
    tick.release = 0.005f;
    s.Add(tick);
    SynthTone noise = Blip(SynthWave::Noise, 0.0f, 0.0f, 0.006f, 0.002f, 0.25f);
    noise.attack = 0.0005f;
    noise.release = 0.002f;
    s.Add(noise);
    return s;
}

// Rising arpeggio, C major up two octaves.
SynthSound SpinPrize() {
    SynthSound s(0.72f, kRate);
    SynthTone shape = Blip(SynthWave::Triangle, 0.0f, 0.0f, 0.3f, 0.1f);
    s.Arpeggio({SynthSound::Note(72), SynthSound::Note(76), SynthSound::Note(79), SynthSound::Note(84),
                SynthSound::Note(88)},
               0.0f, 0.085f, shape);
    SynthTone top = Blip(SynthWave::Sine, SynthSound::Note(96), 0.34f, 0.38f, 0.12f, 0.4f);
    s.Add(top);
    return s;
}

// Three-note fanfare with a held last note.
SynthSound Win() {
    SynthSound s(0.78f, kRate);
    const int notes[3] = {67, 72, 76};
    const float starts[3] = {0.0f, 0.12f, 0.24f};
    const float lengths[3] = {0.13f, 0.13f, 0.54f};
    for (int i = 0; i < 3; ++i) {
        SynthTone t = Blip(SynthWave::Square, SynthSound::Note(notes[i]), starts[i], lengths[i], i == 2 ? 0.35f : 0.0f, 0.35f);
        t.attack = 0.01f;
        t.release = i == 2 ? 0.15f : 0.02f;
        if (i == 2) {
            t.vibratoHz = 6.0f;
            t.vibratoCents = 15.0f;
        }
        s.Add(t);
        SynthTone body = t;
        body.wave = SynthWave::Triangle;
        body.volume = 0.8f;
        s.Add(body);
    }
    return s;
}

// Light looping bed at 110 BPM: four bars of C, Am, F, G with bass, plucked chords and a soft hat.
SynthSound Music() {
    const float beat = 60.0f / 110.0f;
    SynthSound s(16.0f * beat, kMusicRate);
    s.Wrap(true);
    const int roots[4] = {48, 45, 41, 43};
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}};
    for (int bar = 0; bar < 4; ++bar) {
        const float barStart = bar * 4.0f * beat;
        for (int b = 0; b < 4; ++b) {
            const float at = barStart + b * beat;
            SynthTone bass = Blip(SynthWave::Triangle, SynthSound::Note(roots[bar] + (b == 2 ? 7 : 0)), at, beat * 0.9f, 0.25f, 0.9f);
            bass.attack = 0.01f;
            s.Add(bass);
            // Off-beat pluck climbing through the chord.
            SynthTone pluck = Blip(SynthWave::Sine, SynthSound::Note(chords[bar][b % 3] + 12), at + beat * 0.5f, beat * 0.45f, 0.09f, 0.35f);
            s.Add(pluck);
            SynthTone hat = Blip(SynthWave::Noise, 0.0f, at + beat * 0.5f, 0.05f, 0.015f, 0.08f);
            hat.attack = 0.001f;
            s.Add(hat);
        }
        for (int n = 0; n < 3; ++n) {
            SynthTone pad = Blip(SynthWave::Sine, SynthSound::Note(chords[bar][n]), barStart, 4.0f * beat, 0.0f, 0.12f);
            pad.attack = 0.3f;
            pad.release = 0.4f;
            s.Add(pad);
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets/sounds";
    struct Entry {
        const char* id;
        std::function<SynthSound()> make;
        float targetRms;
    };
    // One loudness for every file; the music group's volume sets the bed's level in the game.
    const std::vector<Entry> sounds = {
        {"coin", Coin, 0.2f},           {"coin2", Coin2, 0.2f},         {"click", Click, 0.2f},
        {"ui_click", UiClick, 0.2f},    {"spinArrow", SpinArrow, 0.2f}, {"spinPrize", SpinPrize, 0.2f},
        {"win", Win, 0.2f},             {"music", Music, 0.2f},
    };
    int failures = 0;
    for (const Entry& e : sounds) {
        SynthSound synth = e.make();
        std::vector<float> samples = synth.Render();
        SynthSound::NormalizeLoudness(samples, synth.sampleRate(), e.targetRms);
        const std::string path = dir + "/" + e.id + ".wav";
        if (!engine::WriteWav16(path, samples, 1, synth.sampleRate())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%-10s %6.3f s  %d Hz  rms %.3f\n", e.id, synth.length(), synth.sampleRate(),
                    SynthSound::LoudestRms(samples, synth.sampleRate()));
    }
    return failures == 0 ? 0 : 1;
}
