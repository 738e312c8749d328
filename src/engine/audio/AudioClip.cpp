/*
 * Turns WAV files or ready-made sample arrays into clips of interleaved floats. Load decodes
 * through SDL, converts only the sample format, and passes the result to Create, which checks the
 * format before constructing the clip.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Application.h"

namespace engine {

// Does no checks itself: channels must not be zero, which Create ensures. data_ is declared before
// frames_, so it already holds the samples when its size is divided.
AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(interleaved)), channels_(channels), frequency_(frequency),
      frames_(static_cast<int>(data_.size() / static_cast<std::size_t>(channels))) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels, int frequency) {
    // Only whole frames are accepted: 7 samples in 2 channels are refused.
    if (channels < 1 || channels > 8 || frequency < 1000 || frequency > 384000 ||
        interleaved.size() % static_cast<std::size_t>(channels) != 0) {
        Debug::LogError("AudioClip.Create: bad format for '" + name + "' (" + std::to_string(channels) + " channels, " +
                        std::to_string(frequency) + " Hz, " + std::to_string(interleaved.size()) + " samples)");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(interleaved), channels, frequency);
}

// "sfx/door.open.wav" gives "door.open": only the last extension goes, and both slash styles
// count.
static std::string Stem(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes)) {
        Debug::LogError("AudioClip.Load: cannot read '" + path + "': " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // Channels and rate are the same on both sides, so the clip keeps its own rate and the mixer
    // resamples it during playback.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq) < 0) {
        Debug::LogError("AudioClip.Load: unsupported format in '" + path + "': " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer must have room for the largest intermediate size: 1000
    // bytes of 16-bit audio need 2000 as floats.
    std::vector<Uint8> work(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), buffer, bytes);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Debug::LogError("AudioClip.Load: conversion failed for '" + path + "': " + SDL_GetError());
        return nullptr;
    }
    const int outBytes = cvt.needed ? cvt.len_cvt : cvt.len;
    std::vector<float> samples(static_cast<std::size_t>(outBytes) / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    const int channels = spec.channels;
    // Drops a trailing partial frame, which Create would refuse: 7 stereo samples become 6.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return Create(Stem(path), std::move(samples), channels, spec.freq);
}

}  // namespace engine
