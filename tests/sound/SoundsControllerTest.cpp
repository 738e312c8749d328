/*
 * Covers the SoundsController: its mixer switches, its pools of 2D and 3D players, the single
 * music player and the rule of one controller at a time. Switches act on the mixer volumes in
 * decibels and are kept in PlayerPrefs, while a play call looks up the id in the table and then
 * takes an idle player or makes a new one. The controller sets itself up on its first frame, so
 * the table and any stored switches must be in place before that frame. MakeController runs it,
 * and tests that add the component themselves call Frame.
 */
#include <set>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/sound/SceneMusic.h"
#include "sound/SoundFixture.h"

namespace sound_test {

using engine::PlayerPrefs;

class SoundsControllerTest : public SoundFixture {};

TEST_F(SoundsControllerTest, MusicOffSilencesAtOnceAndStoresOnlyChanges) {
    SoundsController* c = MakeController();
    ASSERT_TRUE(c->IsMusicEnabled());
    EXPECT_FLOAT_EQ(Volume(c, "musicVolume"), 0.0f);

    c->SetMusicEnabled(false);
    // Levels are in decibels: 0 leaves the group unchanged and -80 stands for silence.
    EXPECT_FLOAT_EQ(Volume(c, "musicVolume"), -80.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("MusicEnabled", 7), 0);
    EXPECT_FLOAT_EQ(Volume(c, "uiVolume"), 0.0f);
    EXPECT_FLOAT_EQ(Volume(c, "gameVolume"), 0.0f);

    // Off again is no change: nothing is written.
    PlayerPrefs::DeleteKey("MusicEnabled");
    // The key was deleted just before, so any write by this repeated call would bring it back and
    // be noticed.
    c->SetMusicEnabled(false);
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicEnabled"));

    // The second argument controls saving only: the mixer still changes at once.
    c->SetMusicEnabled(true, false);
    EXPECT_FLOAT_EQ(Volume(c, "musicVolume"), 0.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicEnabled"));  // not saved when asked not to
}

TEST_F(SoundsControllerTest, SoundSwitchFollowsTheStateGroup) {
    // The state group and the volumes expected once sound is back on. GAME keeps the interface
    // muted, UI keeps the game muted, and MUSIC leaves both audible.
    struct Case {
        AudioGroup state;
        float ui, game;
    };
    for (const Case& k : {Case{AudioGroup::GAME, -80.0f, 0.0f}, Case{AudioGroup::UI, 0.0f, -80.0f},
                          Case{AudioGroup::MUSIC, 0.0f, 0.0f}}) {
        // Each case needs a fresh engine and empty preferences. The controller of the previous
        // case would otherwise still be the instance, and the new one would remove itself; its
        // saved SoundEnabled value would also carry over.
        engine::Engine::Get().Reset();
        PlayerPrefs::DeleteAll();
        SoundsController* c = MakeController();
        c->ChangeSoundsState(k.state);
        c->SetSoundEnabled(false);
        EXPECT_FLOAT_EQ(Volume(c, "uiVolume"), -80.0f);
        EXPECT_FLOAT_EQ(Volume(c, "gameVolume"), -80.0f);
        EXPECT_EQ(PlayerPrefs::GetInt("SoundEnabled", 7), 0);
        // Switching sound on restores what the current state allows, so in GAME the interface
        // group stays at -80.
        c->SetSoundEnabled(true);
        EXPECT_FLOAT_EQ(Volume(c, "uiVolume"), k.ui) << static_cast<int>(k.state);
        EXPECT_FLOAT_EQ(Volume(c, "gameVolume"), k.game) << static_cast<int>(k.state);
        EXPECT_FLOAT_EQ(Volume(c, "musicVolume"), 0.0f);
    }
}

TEST_F(SoundsControllerTest, StoredSwitchesApplyOnTheFirstFrame) {
    // Must be stored before MakeController, which already runs the frame on which the controller
    // applies them.
    PlayerPrefs::SetInt("MusicEnabled", 0);
    PlayerPrefs::SetInt("SoundEnabled", 1);
    SoundsController* c = MakeController();
    EXPECT_FALSE(c->IsMusicEnabled());
    EXPECT_TRUE(c->IsSoundEnabled());
    EXPECT_FLOAT_EQ(Volume(c, "musicVolume"), -80.0f);
    EXPECT_FLOAT_EQ(Volume(c, "uiVolume"), 0.0f);
    EXPECT_FLOAT_EQ(Volume(c, "gameVolume"), 0.0f);
}

TEST_F(SoundsControllerTest, TenSoundsInOneFrameUseTenPlayersThenTheFirstIsReused) {
    SoundsController* c = MakeController();
    std::set<Sound2DItem*> players;
    // No frame runs between the calls, so each earlier tap is still playing and cannot be reused.
    // The set keeps distinct pointers only, so a size of 10 proves ten different players.
    for (int i = 0; i < 10; ++i) players.insert(c->PlaySound2D("tap"));
    EXPECT_EQ(players.size(), 10u);
    EXPECT_EQ(c->Items2D().size(), 10u);
    for (Sound2DItem* p : players) EXPECT_TRUE(p->IsPlaying());
    Frames(12);  // 0.2 s: the 0.05 s taps are over
    for (Sound2DItem* p : players) EXPECT_FALSE(p->IsPlaying());
    // The search for an idle player starts at the front of the pool, so the first is chosen and
    // the pool stays at 10.
    EXPECT_EQ(c->PlaySound2D(BaseSoundId("tap")), c->Items2D().front().get());
    EXPECT_EQ(c->Items2D().size(), 10u);
    // While the first plays, the next takes the second.
    EXPECT_EQ(c->PlaySound2D("tap"), c->Items2D()[1].get());
}

TEST_F(SoundsControllerTest, PlayersGetTheSoundsSettingsAndGroup) {
    SoundsController* c = MakeController();
    Sound2DItem* item = c->PlaySound2D("boom", AudioGroup::UI);
    ASSERT_NE(item, nullptr);
    engine::AudioSource* s = item->source();
    EXPECT_EQ(s->clip->name(), "boom");
    EXPECT_FLOAT_EQ(s->volume, 0.8f);
    EXPECT_FALSE(s->loop);
    EXPECT_EQ(s->outputAudioMixerGroup, c->_uiAudioMixerGroup);
    // With no group named, a 2D sound goes to the game group.
    EXPECT_EQ(c->PlaySound2D("tap")->source()->outputAudioMixerGroup, c->_gameAudioMixerGroup);
}

TEST_F(SoundsControllerTest, PlayingMusicIsKeptEvenForAnotherId) {
    SoundsController* c = MakeController();
    c->PlayMusic("musicA");
    ASSERT_TRUE(c->MusicItem()->IsPlaying());
    // Ignored while musicA plays: neither the clip nor the current id changes, so a caller who
    // wants other music has to stop the old one first, as SceneMusic does below.
    c->PlayMusic("musicB");
    EXPECT_EQ(c->MusicItem()->source()->clip->name(), "musicA");
    EXPECT_EQ(c->CurrentMusicId(), "musicA");
    EXPECT_TRUE(c->MusicItem()->source()->loop);
    EXPECT_EQ(c->MusicItem()->source()->outputAudioMixerGroup, c->_musicAudioMixerGroup);
    EXPECT_TRUE(c->Items2D().empty());  // music has its own player

    // A scene with other music stops the old one first; the same music is not restarted.
    auto* scene = engine::GameObject::Create("SceneMusic")->AddComponent<SceneMusic>();
    // Set before the next frame, because SceneMusic acts on its id when that frame runs.
    scene->_musicId = "musicB";
    Frame();
    EXPECT_EQ(c->MusicItem()->source()->clip->name(), "musicB");
    const float played = c->MusicItem()->source()->time();
    Frames(6);
    engine::GameObject::Create("SceneMusic")->AddComponent<SceneMusic>()->_musicId = "musicB";
    Frame();
    // The seven frames since the reading add about 0.12 s, far less than the 2 s loop, so the time
    // cannot have wrapped. A restart would have put it back to roughly the value in `played`.
    EXPECT_GT(c->MusicItem()->source()->time(), played);
}

TEST_F(SoundsControllerTest, BadIdsAreLoggedAndPlayNothing) {
    SoundsController* c = MakeController();
    struct Case {
        std::string id;
        std::string message2D, message3D;
    };
    for (const Case& k : {Case{"", "Fail play sound 2d -> id is null or empty", "Fail play sound 3d -> id is null or empty"},
                          Case{"nope", "Fail play sound 2d for id 'nope'", "Fail play sound 3d for id 'nope'"}}) {
        EXPECT_EQ(c->PlaySound2D(k.id), nullptr);
        EXPECT_TRUE(Logged(k.message2D)) << k.message2D;
        // A null transform is allowed for 3D sounds, so the null result comes from the id alone.
        EXPECT_EQ(c->PlaySound3D(k.id, AudioGroup::GAME, nullptr), nullptr);
        EXPECT_TRUE(Logged(k.message3D)) << k.message3D;
    }
    c->PlayMusic("nope");
    EXPECT_TRUE(Logged("Fail play music with id -> nope"));
    EXPECT_FALSE(c->MusicItem()->IsPlaying());
    // A refused id does not leave an idle player behind in either pool.
    EXPECT_TRUE(c->Items2D().empty());
    EXPECT_TRUE(c->Items3D().empty());
}

TEST_F(SoundsControllerTest, TableProblemsAreLogged) {
    auto* go = engine::GameObject::Create("SoundsController");
    SoundsController* c = go->AddComponent<SoundsController>();
    // The component was given no table, and the problem is reported on its first frame. The
    // controller stays alive, so the static Play below reaches it and fails as for an unknown id.
    Frame();
    EXPECT_TRUE(Logged("Fail init SoundsController -> data is null"));
    SoundsController::Play("tap");  // silent, logged, no crash
    EXPECT_TRUE(Logged("Fail play sound 2d for id 'tap'"));
    engine::Object::Destroy(go);
    // Destruction has taken effect once this frame is over. Without it the controller made below
    // would find the old one in place and remove itself.
    Frame();
    EXPECT_EQ(SoundsController::Instance(), nullptr);
    SoundsController::Play("tap");  // no controller: nothing at all

    c = MakeController(Table({{"dup", Tone("first", 0.1f)}, {"dup", Tone("second", 0.1f)}}));
    EXPECT_TRUE(Logged("Duplicate sound with id -> dup"));
    // The first entry with an id wins; the repeated one is logged and ignored.
    EXPECT_EQ(c->PlaySound2D("dup")->source()->clip->name(), "first");
}

TEST_F(SoundsControllerTest, ALaterControllerRemovesItself) {
    SoundsController* first = MakeController();
    // Held in a Ref because the component is destroyed during the next frame; the Ref then tests
    // false, where a raw pointer would dangle.
    engine::Ref<SoundsController> second = engine::GameObject::Create("Another")->AddComponent<SoundsController>();
    Frame();
    EXPECT_EQ(SoundsController::Instance(), first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(engine::Object::IsValid(first));
}

TEST_F(SoundsControllerTest, A3DSoundFollowsItsObjectAndLeavesThePoolWithIt) {
    SoundsController* c = MakeController();
    auto* knife = engine::GameObject::Create("Knife");
    knife->transform()->setPosition({3, 0, 1});
    Sound3DItem* item = c->PlaySound3D("boom", AudioGroup::GAME, knife->transform());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->transform()->parent(), knife->transform());
    EXPECT_EQ(item->transform()->position(), engine::Vector3(3, 0, 1));
    // A blend of 1 makes the source fully positional.
    EXPECT_FLOAT_EQ(item->source()->spatialBlend, 1.0f);
    ASSERT_EQ(c->Items3D().size(), 1u);

    // The player is a child of the knife and is destroyed with it. The pool must drop it too, so a
    // pointer to a 3D item is good only as long as the object it follows.
    engine::Object::Destroy(knife);
    Frame();
    EXPECT_TRUE(c->Items3D().empty());
    Frames(20);
    Sound3DItem* next = c->PlaySound3D("tap", AudioGroup::GAME, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(c->Items3D().size(), 1u);
    EXPECT_EQ(next->transform()->parent(), c->transform());  // no object to follow: at the controller

    // A finished 3D player is reused and moves to the new object.
    Frames(20);
    auto* cannon = engine::GameObject::Create("Cannon");
    // The 20 frames above last 0.33 s, well past the 0.05 s tap, so the same player is idle and
    // only changes its parent.
    EXPECT_EQ(c->PlaySound3D("tap", AudioGroup::GAME, cannon->transform()), next);
    EXPECT_EQ(next->transform()->parent(), cannon->transform());
}

}  // namespace sound_test
