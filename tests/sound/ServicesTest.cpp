/*
 * Exercises the stored on/off switches, the two click components and the id-keyed audio service. A
 * SoundUIClickItem click takes two paths: its sound goes to a player of the SoundsController, its
 * rumble through ServiceAudio, so that test watches both. ServiceSettings and ServiceAudio are
 * singletons shared by the whole process. The fixture resets them around each test, and a test
 * must register its sounds with InitSoundsData before it plays by id.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/sound/ClickSounds.h"
#include "sound/SoundFixture.h"

namespace sound_test {

using engine::PlayerPrefs;

class SoundServicesTest : public SoundFixture {};

TEST_F(SoundServicesTest, SettingsSwitchesDefaultOnAndAreStoredAsOneOrZero) {
    ServiceSettings& s = ServiceSettings::Instance();
    EXPECT_TRUE(s.IsSound());
    EXPECT_TRUE(s.IsMusic());
    EXPECT_TRUE(s.IsVibration());
    s.SetVibration(false);
    // The second argument is what GetInt returns for a missing key, so 7 tells "never stored"
    // apart from a stored 0 or 1.
    EXPECT_EQ(PlayerPrefs::GetInt("SettingsIsVibration", 7), 0);
    EXPECT_FALSE(s.IsVibration());
    EXPECT_TRUE(Logged("ServiceSettings.SetVibration: value = False"));
    s.SetMusic(false);
    s.SetMusic(true);
    EXPECT_EQ(PlayerPrefs::GetInt("SettingsIsMusic", 7), 1);
    // Anything but 1 reads as off.
    PlayerPrefs::SetInt("SettingsIsSound", 5);
    // The preference was changed directly, after IsSound had already returned true, so the getter
    // must read the store again and not a remembered value.
    EXPECT_FALSE(s.IsSound());
}

TEST_F(SoundServicesTest, ClickSoundsAndRumblesOnlyWhileVibrationIsOn) {
    SoundsController* c = MakeController(Table({{"ui_click", Tone("ui_click", 0.05f)}}));
    auto* button = engine::GameObject::Create("Button");
    auto* click = button->AddComponent<SoundUIClickItem>();
    engine::PointerEventData e;

    ServiceSettings::Instance().SetVibration(false);
    ServiceAudio::Instance();  // its start-up lines are not the click's
    // Haptics and log lines are compared as differences, so whatever happened before the click
    // does not count.
    const int requests = engine::Haptics::requestCount();
    const std::size_t lines = lines_.size();
    click->OnPointerClick(e);
    ASSERT_EQ(c->Items2D().size(), 1u);
    EXPECT_TRUE(c->Items2D()[0]->IsPlaying());
    EXPECT_EQ(c->Items2D()[0]->source()->outputAudioMixerGroup, c->_uiAudioMixerGroup);
    EXPECT_EQ(engine::Haptics::requestCount(), requests);
    EXPECT_EQ(lines_.size(), lines);  // neither the sound nor the missing rumble says anything

    ServiceSettings::Instance().SetVibration(true);
    click->OnPointerClick(e);
    EXPECT_EQ(engine::Haptics::requestCount(), requests + 1);
    EXPECT_TRUE(Logged("ServiceAudio.Vibration: VERY_LIGHT"));

    // An empty id still rumbles, but plays nothing.
    click->SetSoundId("");
    // 12 frames are 0.2 s, longer than the 0.05 s click, so the first player is free again. It is
    // the one a new sound would take, which makes its silence below meaningful.
    Frames(12);
    click->OnPointerClick(e);
    EXPECT_FALSE(c->Items2D()[0]->IsPlaying());
    EXPECT_EQ(engine::Haptics::requestCount(), requests + 2);
}

TEST_F(SoundServicesTest, ServiceAudioPlaysOnePlayerPerIdRisingOnRepeats) {
    auto data = std::make_shared<SoundsData>();
    data->Sounds = {{"click", Tone("click", 0.5f)}, {"", Tone("x", 0.1f)}, {"bed", Tone("bed", 1.0f), true, true}};
    auto* container = engine::GameObject::Create("Container");
    ServiceAudio& audio = ServiceAudio::Instance();
    audio.InitSoundsData(data, container->transform());
    // The entry with the empty id is refused on its own; "click" and "bed" from the same table
    // still register.
    EXPECT_TRUE(Logged("Fail registr sounds data -> id is null or empty"));

    audio.PlaySound("click", 1.2f);
    SoundItem* item = audio.ItemFor("click");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->transform()->parent(), container->transform());
    EXPECT_FLOAT_EQ(item->source()->pitch, 1.2f);
    audio.PlaySound("click", 1.0f);  // still sounding: a touch higher, the asked pitch ignored
    EXPECT_EQ(audio.ItemFor("click"), item);
    // No frame has passed since the first call, so the 0.5 s click is still playing. Its pitch
    // goes from 1.2 to 1.203 instead of dropping to the requested 1.0.
    EXPECT_NEAR(item->source()->pitch, 1.203f, 1e-5f);

    audio.PlaySound("nope");
    EXPECT_TRUE(Logged("Fail play sounds nope -> sound not find in soundData"));

    // Switching a category off silences its players and is stored under both keys.
    audio.PlaySound("bed");
    audio.SetIsMusic(false);
    EXPECT_FALSE(audio.ItemFor("bed")->gameObject()->activeSelf());
    EXPECT_TRUE(item->gameObject()->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("IsMusic", 7), 0);
    // This test never switches sound, yet the key reads 1 and not the fallback 7: SetIsMusic
    // leaves both switches stored.
    EXPECT_EQ(PlayerPrefs::GetInt("IsSound", 7), 1);
    audio.PlaySound("bed");  // plays while off: stays silent
    EXPECT_FALSE(audio.ItemFor("bed")->source()->isPlaying());

    audio.StopSound("click");
    EXPECT_FALSE(item->gameObject()->activeSelf());
}

TEST_F(SoundServicesTest, SoundClickPlaysClickOnPress) {
    auto data = std::make_shared<SoundsData>();
    data->Sounds = {{"click", Tone("click", 0.2f)}};
    // A null container is accepted; the press still gets a player.
    ServiceAudio::Instance().InitSoundsData(data, nullptr);
    auto* button = engine::GameObject::Create("Button")->AddComponent<SoundClick>();
    engine::PointerEventData e;
    button->OnPointerDown(e);
    ASSERT_NE(ServiceAudio::Instance().ItemFor("click"), nullptr);
    EXPECT_TRUE(ServiceAudio::Instance().ItemFor("click")->source()->isPlaying());

    // Null data is reported in the log and the call returns normally.
    ServiceAudio::Instance().InitSoundsData(nullptr, nullptr);
    EXPECT_TRUE(Logged("Fail registr sounds data -> data is null"));
}

}  // namespace sound_test
