/*
 * Checks the sound table from two sides: how the loader treats broken files, and whether the
 * shipped table meets its level, length and loop rules. The damaged files are written into the
 * test's own storage folder, loaded, and the resulting table is handed to a controller to show
 * that play continues. The shipped table is only loaded and measured sample by sample; nothing is
 * played from it.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/SynthSound.h"
#include "engine/audio/WavFile.h"
#include "framework/sound/SoundId.h"
#include "sound/SoundFixture.h"

namespace sound_test {

class SoundTableTest : public SoundFixture {
protected:
    // Creates the folder first, because an ofstream does not make directories. The temporary
    // stream closes at the end of its statement, so the file is complete when the path is
    // returned, and a second call with the same name replaces the content.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = PathOf(name);
        std::filesystem::create_directories(Folder());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(SoundTableTest, DamagedTablesAndClipsAreLoggedAndSilent) {
    EXPECT_EQ(SoundAssetData::LoadFile(PathOf("missing.json")), nullptr);
    EXPECT_TRUE(Logged("cannot read"));
    // An empty file, cut-off JSON, a top-level array and a "sounds" that is not a list each give
    // null, not an empty table.
    for (const char* text : {"", "{", "[1, 2]", "{\"sounds\": 3}"})
        EXPECT_EQ(SoundAssetData::LoadFile(Write("bad.json", text)), nullptr) << text;

    // 441 samples at 44100 Hz make a valid clip of 0.01 s. The folder already exists, since the
    // Write calls above created it.
    ASSERT_TRUE(engine::WriteWav16(PathOf("good.wav"), std::vector<float>(441, 0.25f), 1, 44100));
    Write("damaged.wav", "RIFF\x10\0\0\0WAVEfmt garbage");
    auto table = SoundAssetData::LoadFile(Write("sounds.json", R"({"sounds": [
        {"id": "good", "clip": "good.wav", "volume": 7, "loop": "yes"},
        {"id": "damaged", "clip": "damaged.wav"},
        {"id": "missing", "clip": "nowhere.wav"},
        {"id": "escape", "clip": "../good.wav"},
        {"id": "noclip"},
        17
    ]})"));
    ASSERT_NE(table, nullptr);
    // Six entries go in and five come out: the bare 17 is dropped, while entries with a bad or
    // absent clip stay in the table with a null Clip.
    ASSERT_EQ(table->sounds.size(), 5u);
    EXPECT_NE(table->sounds[0].Clip, nullptr);
    EXPECT_FLOAT_EQ(table->sounds[0].Volume, 1.0f);  // clamped
    EXPECT_FALSE(table->sounds[0].Loop);              // not a bool: the default
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(table->sounds[i].Clip, nullptr) << table->sounds[i].Id;
    EXPECT_TRUE(Logged("sound 'damaged' plays nothing"));
    EXPECT_TRUE(Logged("sound 'escape' has no usable clip name '../good.wav'"));

    // The game plays on: a clipless sound is an error line, not a crash.
    SoundsController* c = MakeController(table);
    c->PlaySound2D("damaged");
    c->PlayMusic("missing");
    c->PlaySound2D("good");
    Frames(3);
    EXPECT_TRUE(Logged("no clip"));
}

// The shipped table: every id the game plays by name has a real, levelled clip.
TEST(ShippedSoundsTest, EveryNamedIdHasALevelledClip) {
    auto table = SoundAssetData::LoadDefault();
    ASSERT_NE(table, nullptr);
    const std::vector<std::string> named = {
        BaseSoundId::UI_CLICK, SoundId::WIN, SoundId::CLICK, SoundId::COIN, SoundId::COIN2, SoundId::GEM,
        SoundId::SPIN_ARROW, SoundId::SPIN_PRIZE, SoundId::COUNTDOWN, SoundId::COUNTDOWN_GO, SoundId::KNIFE_THROW,
        SoundId::KNIFE_HIT, SoundId::KNIFE_BOUNCE, SoundId::CANNON_SHOT, SoundId::BALL_BURST, SoundId::BALL_BOUNCE,
        SoundId::GOAL, SoundId::FALL, SoundId::MUSIC_MENU, SoundId::MUSIC_MATCH};
    for (const std::string& id : named) {
        auto it = std::find_if(table->sounds.begin(), table->sounds.end(), [&](const SoundData& s) { return s.Id == id; });
        // ASSERT leaves the test here, since the iterator and then the clip are dereferenced
        // below.
        ASSERT_NE(it, table->sounds.end()) << id;
        ASSERT_NE(it->Clip, nullptr) << id;
        const auto& d = it->Clip->data();
        float peak = 0.0f;
        for (float v : d) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, 0.96f) << id;
        // The loudest stretch of each clip must lie between 0.19 and 0.21 RMS, so relative
        // loudness in the game is set by Volume and not by the recording.
        EXPECT_NEAR(engine::SynthSound::LoudestRms(d, it->Clip->frequency()), 0.2f, 0.01f) << id;
        EXPECT_GE(it->Volume, 0.5f) << id;
        EXPECT_LE(it->Volume, 1.0f) << id;
        if (it->IsMusic) {
            EXPECT_TRUE(it->Loop) << id;
            EXPECT_GT(it->Clip->length(), 10.0f) << id;
            // The loop's seam is no louder a step than the music's own steps.
            float step = 0.0f;
            // Finds the largest jump between neighbouring samples. When the loop wraps, the last
            // sample is followed by the first, so that jump is held to the same limit: with a
            // largest step of 0.1, ends at -0.05 and 0.02 differ by 0.07 and pass.
            for (std::size_t i = 1; i < d.size(); ++i) step = std::max(step, std::fabs(d[i] - d[i - 1]));
            EXPECT_LE(std::fabs(d.front() - d.back()), step) << id;
        } else {
            EXPECT_FALSE(it->Loop) << id;
            EXPECT_LT(it->Clip->length(), 0.8f) << id;
            // Starts and ends quietly: no click at either end.
            EXPECT_LT(std::fabs(d.front()), 0.05f) << id;
            EXPECT_LT(std::fabs(d.back()), 0.05f) << id;
        }
    }
}

}  // namespace sound_test
