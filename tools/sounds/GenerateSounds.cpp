// Writes the game's synthesised sounds as WAV files and their table, sounds.json. Run tools/sounds/generate to rebuild them.
#include <algorithm>
#include <cmath>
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

// A sparkle: three quick high notes with a glassy upper partial each.
SynthSound Gem() {
    SynthSound s(0.5f, kRate);
    const int notes[3] = {93, 97, 100};
    for (int i = 0; i < 3; ++i) {
        const float at = 0.05f * static_cast<float>(i);
        s.Add(Blip(SynthWave::Sine, SynthSound::Note(notes[i]), at, 0.5f - at, 0.09f));
        s.Add(Blip(SynthWave::Sine, SynthSound::Note(notes[i]) * 2.76f, at, 0.25f, 0.03f, 0.2f));
    }
    return s;
}

// The pre-game count: a round, soft beep.
SynthSound Countdown() {
    SynthSound s(0.3f, kRate);
    SynthTone beep = Blip(SynthWave::Sine, SynthSound::Note(81), 0.0f, 0.3f, 0.12f);
    beep.attack = 0.004f;
    beep.release = 0.05f;
    s.Add(beep);
    s.Add(Blip(SynthWave::Triangle, SynthSound::Note(81), 0.0f, 0.2f, 0.06f, 0.25f));
    return s;
}

// "Go": the beep an octave and a fifth up, as a bright held chord.
SynthSound CountdownGo() {
    SynthSound s(0.6f, kRate);
    for (int note : {88, 92, 95}) {
        SynthTone t = Blip(SynthWave::Sine, SynthSound::Note(note), 0.0f, 0.6f, 0.25f, note == 88 ? 1.0f : 0.55f);
        t.release = 0.1f;
        s.Add(t);
    }
    s.Add(Blip(SynthWave::Triangle, SynthSound::Note(76), 0.0f, 0.4f, 0.15f, 0.4f));
    return s;
}

// Air past a flying blade: soft filtered noise that swells and fades.
SynthSound KnifeThrow() {
    SynthSound s(0.22f, kRate);
    SynthTone air = Blip(SynthWave::Noise, 0.0f, 0.0f, 0.22f, 0.06f, 0.8f);
    air.attack = 0.06f;
    air.release = 0.05f;
    air.lowpass = 1800.0f;
    s.Add(air);
    SynthTone swish = Blip(SynthWave::Sine, 700.0f, 0.02f, 0.18f, 0.06f, 0.15f);
    swish.endFrequency = 380.0f;
    swish.attack = 0.04f;
    s.Add(swish);
    return s;
}

// A blade biting into wood: a low knock, a short splintery burst and a faint ring of steel.
SynthSound KnifeHit() {
    SynthSound s(0.25f, kRate);
    SynthTone knock = Blip(SynthWave::Sine, 190.0f, 0.0f, 0.2f, 0.045f);
    knock.endFrequency = 95.0f;
    knock.attack = 0.001f;
    s.Add(knock);
    SynthTone splinter = Blip(SynthWave::Noise, 0.0f, 0.0f, 0.05f, 0.012f, 0.6f);
    splinter.attack = 0.0005f;
    splinter.lowpass = 2500.0f;
    s.Add(splinter);
    SynthTone ring = Blip(SynthWave::Sine, 2350.0f, 0.0f, 0.25f, 0.06f, 0.12f);
    ring.attack = 0.001f;
    s.Add(ring);
    return s;
}

// Blade on blade: a bright clang of inharmonic partials.
SynthSound KnifeBounce() {
    SynthSound s(0.35f, kRate);
    const float partials[4] = {1560.0f, 2270.0f, 3310.0f, 4620.0f};
    for (int i = 0; i < 4; ++i) {
        SynthTone t = Blip(SynthWave::Sine, partials[i], 0.0f, 0.35f, 0.11f - 0.02f * static_cast<float>(i),
                           1.0f / static_cast<float>(i + 1));
        t.attack = 0.0008f;
        s.Add(t);
    }
    SynthTone tick = Blip(SynthWave::Noise, 0.0f, 0.0f, 0.015f, 0.004f, 0.4f);
    tick.attack = 0.0005f;
    tick.lowpass = 6000.0f;
    s.Add(tick);
    return s;
}

// A toy cannon: a falling low thump under a dull filtered burst, with a small crack on top.
SynthSound CannonShot() {
    SynthSound s(0.5f, kRate);
    SynthTone thump = Blip(SynthWave::Sine, 120.0f, 0.0f, 0.45f, 0.11f);
    thump.endFrequency = 42.0f;
    thump.attack = 0.002f;
    thump.release = 0.08f;
    s.Add(thump);
    SynthTone boom = Blip(SynthWave::Noise, 0.0f, 0.0f, 0.45f, 0.09f, 1.2f);
    boom.attack = 0.002f;
    boom.lowpass = 380.0f;
    boom.release = 0.1f;
    s.Add(boom);
    SynthTone crack = Blip(SynthWave::Noise, 0.0f, 0.0f, 0.03f, 0.008f, 0.35f);
    crack.attack = 0.0005f;
    crack.lowpass = 4000.0f;
    s.Add(crack);
    return s;
}

// A ball bursting into bits: a soft pop and a short spray.
SynthSound BallBurst() {
    SynthSound s(0.3f, kRate);
    SynthTone pop = Blip(SynthWave::Sine, 420.0f, 0.0f, 0.12f, 0.035f);
    pop.endFrequency = 140.0f;
    pop.attack = 0.001f;
    s.Add(pop);
    SynthTone spray = Blip(SynthWave::Noise, 0.0f, 0.005f, 0.28f, 0.06f, 0.7f);
    spray.attack = 0.003f;
    spray.lowpass = 1600.0f;
    s.Add(spray);
    return s;
}

// A rubber ball off a paddle or wall: a short hollow "bok".
SynthSound BallBounce() {
    SynthSound s(0.16f, kRate);
    SynthTone bok = Blip(SynthWave::Sine, 520.0f, 0.0f, 0.16f, 0.04f);
    bok.endFrequency = 300.0f;
    bok.attack = 0.0008f;
    s.Add(bok);
    s.Add(Blip(SynthWave::Triangle, 1040.0f, 0.0f, 0.05f, 0.012f, 0.3f));
    return s;
}

// A point scored: a quick rising "ta-da" over a held major chord.
SynthSound Goal() {
    SynthSound s(0.75f, kRate);
    SynthTone shape = Blip(SynthWave::Triangle, 0.0f, 0.0f, 0.16f, 0.0f, 0.7f);
    shape.release = 0.03f;
    s.Arpeggio({SynthSound::Note(72), SynthSound::Note(79)}, 0.0f, 0.1f, shape);
    for (int note : {84, 88, 91}) {
        SynthTone t = Blip(SynthWave::Square, SynthSound::Note(note), 0.2f, 0.55f, 0.3f, 0.12f);
        t.attack = 0.01f;
        t.release = 0.15f;
        t.lowpass = 3500.0f;
        s.Add(t);
        SynthTone body = t;
        body.wave = SynthWave::Sine;
        body.volume = 0.45f;
        body.lowpass = 0.0f;
        s.Add(body);
    }
    return s;
}

// A figure knocked out: a falling whistle that ends in a soft bump.
SynthSound Fall() {
    SynthSound s(0.7f, kRate);
    SynthTone whistle = Blip(SynthWave::Sine, 1250.0f, 0.0f, 0.52f, 0.0f, 0.6f);
    whistle.endFrequency = 260.0f;
    whistle.attack = 0.02f;
    whistle.release = 0.06f;
    whistle.vibratoHz = 9.0f;
    whistle.vibratoCents = 25.0f;
    s.Add(whistle);
    SynthTone bump = Blip(SynthWave::Sine, 140.0f, 0.5f, 0.2f, 0.05f);
    bump.endFrequency = 70.0f;
    bump.attack = 0.002f;
    s.Add(bump);
    SynthTone dust = Blip(SynthWave::Noise, 0.0f, 0.5f, 0.15f, 0.03f, 0.4f);
    dust.lowpass = 900.0f;
    s.Add(dust);
    return s;
}

// The menus' bed at 110 BPM: eight bars of C, Am, F, G with bass, plucked chords, a soft hat and,
// in the second half, a gentle pentatonic tune.
SynthSound MusicMenu() {
    const float beat = 60.0f / 110.0f;
    SynthSound s(32.0f * beat, kMusicRate);
    s.Wrap(true);
    const int roots[4] = {48, 45, 41, 43};
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}};
    for (int bar = 0; bar < 8; ++bar) {
        const int c = bar % 4;
        const float barStart = static_cast<float>(bar) * 4.0f * beat;
        for (int b = 0; b < 4; ++b) {
            const float at = barStart + static_cast<float>(b) * beat;
            SynthTone bass = Blip(SynthWave::Triangle, SynthSound::Note(roots[c] + (b == 2 ? 7 : 0)), at, beat * 0.9f, 0.25f, 0.9f);
            bass.attack = 0.01f;
            s.Add(bass);
            // Off-beat pluck climbing through the chord.
            s.Add(Blip(SynthWave::Sine, SynthSound::Note(chords[c][b % 3] + 12), at + beat * 0.5f, beat * 0.45f, 0.09f, 0.35f));
            SynthTone hat = Blip(SynthWave::Noise, 0.0f, at + beat * 0.5f, 0.05f, 0.015f, 0.08f);
            hat.attack = 0.001f;
            hat.lowpass = 7000.0f;
            s.Add(hat);
        }
        for (int n = 0; n < 3; ++n) {
            SynthTone pad = Blip(SynthWave::Sine, SynthSound::Note(chords[c][n]), barStart, 4.0f * beat, 0.0f, 0.12f);
            pad.attack = 0.3f;
            pad.release = 0.4f;
            s.Add(pad);
        }
    }
    // The tune: C major pentatonic, two notes a beat, resting on the last beat of each bar.
    const int tune[4][6] = {{76, 79, 81, 79, 76, 74}, {72, 74, 76, 74, 72, 69}, {72, 76, 77, 76, 72, 69},
                            {71, 74, 79, 77, 74, 71}};
    for (int bar = 4; bar < 8; ++bar) {
        const float barStart = static_cast<float>(bar) * 4.0f * beat;
        for (int n = 0; n < 6; ++n) {
            SynthTone t = Blip(SynthWave::Triangle, SynthSound::Note(tune[bar - 4][n]),
                               barStart + static_cast<float>(n) * beat * 0.5f, beat * 0.48f, 0.2f, 0.3f);
            t.attack = 0.01f;
            t.release = 0.04f;
            t.vibratoHz = 5.0f;
            t.vibratoCents = 8.0f;
            s.Add(t);
        }
    }
    return s;
}

// The matches' bed at 128 BPM in A minor: Am, F, C, G with a pumping eighth-note bass, kick and
// clap, busy hats and a plucked arpeggio; lighter than the action so the games' sounds stay on top.
SynthSound MusicMatch() {
    const float beat = 60.0f / 128.0f;
    SynthSound s(32.0f * beat, kMusicRate);
    s.Wrap(true);
    const int roots[4] = {45, 41, 48, 43};
    const int chords[4][3] = {{69, 72, 76}, {65, 69, 72}, {67, 72, 76}, {67, 71, 74}};
    for (int bar = 0; bar < 8; ++bar) {
        const int c = bar % 4;
        const float barStart = static_cast<float>(bar) * 4.0f * beat;
        for (int e = 0; e < 8; ++e) {
            const float at = barStart + static_cast<float>(e) * beat * 0.5f;
            SynthTone bass = Blip(SynthWave::Saw, SynthSound::Note(roots[c] - 12 + (e % 4 == 3 ? 12 : 0)), at, beat * 0.42f, 0.09f, 0.55f);
            bass.attack = 0.004f;
            bass.release = 0.03f;
            bass.lowpass = 600.0f;
            s.Add(bass);
            SynthTone hat = Blip(SynthWave::Noise, 0.0f, at, 0.04f, e % 2 ? 0.012f : 0.006f, e % 2 ? 0.1f : 0.05f);
            hat.attack = 0.001f;
            hat.lowpass = 8000.0f;
            s.Add(hat);
            // Arpeggio up and down the chord, an octave up.
            const int step[8] = {0, 1, 2, 1, 0, 1, 2, 1};
            SynthTone pluck = Blip(SynthWave::Triangle, SynthSound::Note(chords[c][step[e]] + (bar >= 4 ? 12 : 0)), at,
                                   beat * 0.4f, 0.07f, bar >= 4 ? 0.18f : 0.22f);
            pluck.attack = 0.002f;
            s.Add(pluck);
        }
        for (int b = 0; b < 4; ++b) {
            const float at = barStart + static_cast<float>(b) * beat;
            SynthTone kick = Blip(SynthWave::Sine, 110.0f, at, 0.22f, 0.07f, 0.9f);
            kick.endFrequency = 45.0f;
            kick.attack = 0.001f;
            s.Add(kick);
            if (b % 2 == 1) {
                SynthTone clap = Blip(SynthWave::Noise, 0.0f, at, 0.12f, 0.035f, 0.35f);
                clap.attack = 0.001f;
                clap.lowpass = 2600.0f;
                s.Add(clap);
            }
        }
        for (int n = 0; n < 3; ++n) {
            SynthTone pad = Blip(SynthWave::Sine, SynthSound::Note(chords[c][n] - 12), barStart, 4.0f * beat, 0.0f, 0.08f);
            pad.attack = 0.2f;
            pad.release = 0.3f;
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
        float volume;  // playback volume in the table: sets each sound's place in the mix
        bool loop;
        bool music;
    };
    // Every file is levelled to the same loudness (loudest 50 ms at RMS 0.2, peaks under 0.95);
    // the table's volume then places it in the mix: taps and ticks lighter, the music beneath the action.
    const std::vector<Entry> sounds = {
        {"ui_click", UiClick, 0.7f, false, false},       {"click", Click, 0.7f, false, false},
        {"coin", Coin, 0.8f, false, false},              {"coin2", Coin2, 0.75f, false, false},
        {"gem", Gem, 0.8f, false, false},                {"spinArrow", SpinArrow, 0.5f, false, false},
        {"spinPrize", SpinPrize, 0.9f, false, false},     {"win", Win, 1.0f, false, false},
        {"countdown", Countdown, 0.8f, false, false},    {"countdownGo", CountdownGo, 0.9f, false, false},
        {"knifeThrow", KnifeThrow, 0.6f, false, false},   {"knifeHit", KnifeHit, 1.0f, false, false},
        {"knifeBounce", KnifeBounce, 0.75f, false, false}, {"cannonShot", CannonShot, 0.9f, false, false},
        {"ballBurst", BallBurst, 0.75f, false, false},     {"ballBounce", BallBounce, 0.8f, false, false},
        {"goal", Goal, 0.9f, false, false},               {"fall", Fall, 0.75f, false, false},
        {"musicMenu", MusicMenu, 0.6f, true, true},       {"musicMatch", MusicMatch, 0.5f, true, true},
    };
    int failures = 0;
    std::string table = "{\n  \"sounds\": [\n";
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const Entry& e = sounds[i];
        SynthSound synth = e.make();
        std::vector<float> samples = synth.Render();
        SynthSound::NormalizeLoudness(samples, synth.sampleRate(), 0.2f);
        const std::string path = dir + "/" + e.id + ".wav";
        if (!engine::WriteWav16(path, samples, 1, synth.sampleRate())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        float peak = 0.0f;
        for (float v : samples) peak = std::max(peak, std::fabs(v));
        std::printf("%-12s %6.3f s  %5d Hz  peak %.3f  loudest rms %.3f\n", e.id, synth.length(), synth.sampleRate(), peak,
                    SynthSound::LoudestRms(samples, synth.sampleRate()));
        char line[256];
        std::snprintf(line, sizeof line, "    {\"id\": \"%s\", \"clip\": \"%s.wav\", \"volume\": %.2f%s%s}%s\n", e.id, e.id,
                      e.volume, e.loop ? ", \"loop\": true" : "", e.music ? ", \"isMusic\": true" : "",
                      i + 1 < sounds.size() ? "," : "");
        table += line;
    }
    table += "  ]\n}\n";
    if (FILE* f = std::fopen((dir + "/sounds.json").c_str(), "w")) {
        std::fputs(table.c_str(), f);
        std::fclose(f);
    } else {
        std::fprintf(stderr, "cannot write %s/sounds.json\n", dir.c_str());
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
