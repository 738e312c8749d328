/*
 * Checks the settings screen from the tap to the stored value. A typical test opens the menu,
 * invokes a button's onClick, lets some time pass and then compares the service, the PlayerPrefs
 * entry and the position of the switch knob. The phones switch goes further: it starts and stops
 * the phone server, and its address must turn up on the main menu. Other tests cover the ways out
 * of the screen, the version line and privacy button, the filter on web addresses, and a toggle
 * item built by hand.
 */
#include "engine/platform/OpenURL.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/boot/BaseGameConfig.h"
#include "menus/languages/LanguagesMenu.h"
#include "menus/main/MainMenu.h"
#include "menus/settings/SettingsButtonItem.h"
#include "menus/settings/SettingsMenu.h"
#include "party/controls/PhoneSeats.h"
#include "settings_Fixture.h"

namespace menus_test {

using engine::PlayerPrefs;
using org::quorvel::framework::BaseGameConfig;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class SettingsMenuTest : public SettingsFixture {};

TEST_F(SettingsMenuTest, SwitchesShowWhatWasChangedElsewhereAndFlipOnTap) {
    MenusController* c = Start();
    // The change comes before the menu is opened, so the knob can be right only if the menu reads
    // the current setting when it shows.
    sounds->SetMusicEnabled(false);  // e.g. from a toggle on another screen
    auto* m = Open<SettingsMenu>(c);
    ASSERT_NE(m, nullptr);
    // Knob gives 1 for a switch that is on, -1 for one that is off and 0 for a button that has no
    // switch.
    EXPECT_EQ(Knob(m->_soundBtn), 1);
    EXPECT_EQ(Knob(m->_musicBtn), -1);
    EXPECT_EQ(Knob(m->_vibrationBtn), 1);

    m->_soundBtn->onClick.Invoke();
    Seconds(0.3f);
    EXPECT_FALSE(sounds->IsSoundEnabled());
    // The default of 7 is neither on nor off, so an entry that was never written fails the check
    // instead of passing as 0.
    EXPECT_EQ(PlayerPrefs::GetInt("SoundEnabled", 7), 0);
    EXPECT_EQ(Knob(m->_soundBtn), -1);
    // Music goes from off to on while vibration goes from on to off, so one wait covers both
    // directions.
    m->_musicBtn->onClick.Invoke();
    m->_vibrationBtn->onClick.Invoke();
    Seconds(0.3f);
    EXPECT_TRUE(sounds->IsMusicEnabled());
    EXPECT_EQ(PlayerPrefs::GetInt("MusicEnabled", 7), 1);
    EXPECT_FALSE(svc::ServiceSettings::Instance().IsVibration());
    EXPECT_EQ(Knob(m->_musicBtn), 1);
    EXPECT_EQ(Knob(m->_vibrationBtn), -1);

    // Away and back after a change elsewhere: the switch follows.
    c->Show<MainMenu>();
    Seconds(0.5f);
    // Set while the settings screen is hidden. The pointer m from the first opening is used again
    // below, so the same menu object has to refresh itself at its second showing.
    svc::ServiceSettings::Instance().SetVibration(true);
    Open<SettingsMenu>(c);
    Seconds(0.3f);
    EXPECT_EQ(Knob(m->_vibrationBtn), 1);
    EXPECT_EQ(Knob(m->_soundBtn), -1);
}

TEST_F(SettingsMenuTest, ThePhonesSwitchRunsTheServerKeepsTheChoiceAndShowsTheWayIn) {
    MenusController* c = Start();
    auto* m = Open<SettingsMenu>(c);
    EXPECT_EQ(Knob(m->_phonesBtn), -1);
    // An address phones may not be offered: the switch stays off.
    PhoneSeats::Choose("203.0.113.9", 0);
    m->_phonesBtn->onClick.Invoke();
    Seconds(0.3f);
    // Instance() is null as long as no server runs, which makes it the test for a refused start.
    EXPECT_EQ(PhoneSeats::Instance(), nullptr);
    EXPECT_EQ(Knob(m->_phonesBtn), -1);
    // A failed start stores 0, so the choice on record agrees with the switch.
    EXPECT_EQ(PlayerPrefs::GetInt(PhoneSeats::ENABLED_KEY, 7), 0);
    // ... and the player is told why, for a few seconds.
    ASSERT_NE(m->_phonesNote, nullptr);
    EXPECT_TRUE(m->_phonesNote->activeInHierarchy());
    // 0.3 seconds have already passed since the tap, so this wait ends after the note's full time
    // is up.
    Seconds(SettingsMenu::PHONES_NOTE_SECONDS);
    EXPECT_FALSE(m->_phonesNote->activeSelf());

    PhoneSeats::Choose("127.0.0.1", 0);
    m->_phonesBtn->onClick.Invoke();
    Seconds(0.3f);
    ASSERT_NE(PhoneSeats::Instance(), nullptr);
    EXPECT_EQ(Knob(m->_phonesBtn), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PhoneSeats::ENABLED_KEY, 7), 1);
    EXPECT_FALSE(m->_phonesNote->activeSelf());
    // Taken while the server runs, because the instance is gone once the switch is turned off.
    const std::string address = PhoneSeats::Instance()->Server().Address();

    // The main menu shows the address with its code beside its QR code.
    c->Show<MainMenu>();
    Seconds(0.5f);
    auto* main = c->GetMeny<MainMenu>();
    ASSERT_NE(main, nullptr);
    engine::Transform* card = main->transform()->Find("Phones/PhonesPanel");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->gameObject()->activeSelf());
    auto* text = card->Find("Face/Address")->gameObject()->GetComponent<engine::ui::Text>();
    // The card leaves out the scheme, so it is put back before comparing with the server's full
    // address.
    EXPECT_EQ("http://" + text->text(), address);
    auto* qr = card->Find("Face/Qr")->gameObject()->GetComponent<engine::ui::RawImage>();
    EXPECT_NE(qr->texture(), nullptr);

    // The switch is on at this point, so this tap is the one that stops the server and stores 0.
    Open<SettingsMenu>(c)->_phonesBtn->onClick.Invoke();
    Seconds(0.3f);
    EXPECT_EQ(PhoneSeats::Instance(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(PhoneSeats::ENABLED_KEY, 7), 0);
    c->Show<MainMenu>();
    Seconds(0.5f);
    // The card found earlier is checked again: the main menu hides it at its next showing.
    EXPECT_FALSE(card->gameObject()->activeSelf());
    // The address was chosen through a static function, so it is replaced here and the loopback
    // choice does not stay for later tests.
    PhoneSeats::Choose("", -1);
}

TEST_F(SettingsMenuTest, AButtonWithoutASwitchStillChangesTheSetting) {
    MenusController* c = Start();
    auto* m = Open<SettingsMenu>(c);
    // Removed at once, so the tap below already meets a button without its switch. The setting
    // must change all the same, and no wait is needed because it changes within the tap.
    Object::DestroyImmediate(m->_musicBtn->transform()->Find("Face/Switch")->gameObject());
    m->_musicBtn->onClick.Invoke();
    EXPECT_FALSE(sounds->IsMusicEnabled());
    EXPECT_EQ(Knob(m->_musicBtn), 0);
}

TEST_F(SettingsMenuTest, LanguageAndCloseLeadToTheirMenus) {
    MenusController* c = Start();
    auto* m = Open<SettingsMenu>(c);
    EXPECT_EQ(m->_languageTitleText->text(), "English");
    m->_languageBtn->onClick.Invoke();
    Seconds(0.5f);
    EXPECT_TRUE(c->IsShow<LanguagesMenu>());
    EXPECT_FALSE(c->IsShow<SettingsMenu>());
    // Settings gave way to the language screen, so it has to be opened again before its own close
    // button can be tried.
    Open<SettingsMenu>(c)->_closeBtn->onClick.Invoke();
    Seconds(0.5f);
    EXPECT_TRUE(c->IsShow<MainMenu>());
    // The back key leaves both screens like their close buttons.
    for (auto open : {+[](MenusController* m) { m->Show<SettingsMenu>(); }, +[](MenusController* m) { m->Show<LanguagesMenu>(); }}) {
        // The plus signs turn both lambdas into plain function pointers. Without them the two
        // would have different types and could not share one list.
        open(c);
        Seconds(0.5f);
        // The key stays down for one frame so that the menus can see the press, and is released so
        // that the next round starts with a fresh one.
        Input::InjectKeyDown(Key::Escape);
        Frame();
        Input::InjectKeyUp(Key::Escape);
        Seconds(0.5f);
        EXPECT_TRUE(c->IsShow<MainMenu>());
    }
}

TEST_F(SettingsMenuTest, VersionAndPrivacyPolicy) {
    struct Case {
        std::string url;
        bool shown;
    };
    for (const Case& k : {Case{"", false}, Case{"https://example.org/privacy", true}}) {
        auto app = std::make_shared<org::quorvel::framework::AppData>();
        app->Version = "1.2";
        app->VersionCode = 7;
        app->PrivacyPolicyUrl = k.url;
        // The app data is static and must be in place before the menus start, since the screen
        // takes its version line and address from it.
        BaseGameConfig::AppData = app;
        MenusController* c = Start();
        auto* m = Open<SettingsMenu>(c);
        // Version and code are joined with a dot: "1.2" and 7 give "v. 1.2.7".
        EXPECT_EQ(m->_versionText->text(), "v. 1.2.7");
        EXPECT_EQ(m->_privacyPolicyBtn->gameObject()->activeSelf(), k.shown) << k.url;
        if (k.shown) {
            m->_privacyPolicyBtn->onClick.Invoke();
            EXPECT_EQ(engine::LastOpenedURL(), k.url);
        }
        // Each round calls Start again, so the menus and the sounds object of this round are
        // destroyed immediately, and the static app data is cleared for whatever runs next.
        Object::DestroyImmediate(c->gameObject());
        Object::DestroyImmediate(sounds->gameObject());
        BaseGameConfig::AppData = nullptr;
    }
}

TEST(OpenURLTest, OnlyPlainWebAddressesOpen) {
    // The refused strings cover other schemes, a blank, a line break or a quote inside the
    // address, and text placed before the scheme. An address with a port-free host, a path and a
    // query passes and is remembered unchanged.
    engine::Application::setHeadless(true);
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://a b", "https://x\n--help",
                            "-https://x", "http://x\"y"})
        EXPECT_FALSE(engine::OpenURL(bad)) << bad;
    EXPECT_TRUE(engine::OpenURL("http://127.0.0.1/p?q=1"));
    EXPECT_EQ(engine::LastOpenedURL(), "http://127.0.0.1/p?q=1");
    // The flag belongs to the whole application, so it is put back for the tests that follow.
    engine::Application::setHeadless(false);
}

TEST_F(SettingsMenuTest, ToggleItemShowsOneLookAndFlipsItsSetting) {
    // The returned controller is not needed here; the call sets up the sounds object that two of
    // the cases read.
    Start();
    // Pairs a setting type with a way to read that setting, so one loop can check all three.
    struct Case {
        SettingsType type;
        std::function<bool()> state;
    };
    const Case cases[] = {{SettingsType::SOUND, [this] { return sounds->IsSoundEnabled(); }},
                          {SettingsType::MUSIC, [this] { return sounds->IsMusicEnabled(); }},
                          {SettingsType::VIBRATION, [] { return svc::ServiceSettings::Instance().IsVibration(); }}};
    for (const Case& k : cases) {
        auto* go = UIFactory::CreateButton("Toggle", root(), "", Color::white(), Color::white(), 20)->gameObject();
        auto* on = GameObject::Create("On", go->transform());
        auto* off = GameObject::Create("Off", go->transform());
        // The fields are filled in after the component is added and before the first frame, so the
        // item must not rely on them any earlier than that frame.
        auto* item = go->AddComponent<SettingsButtonItem>();
        item->_type = k.type;
        item->_enabledGO = on;
        item->_disabledGO = off;
        Frame();
        // All three settings start out on, so the "On" object shows first and a single tap must
        // swap the two.
        EXPECT_TRUE(on->activeSelf());
        EXPECT_FALSE(off->activeSelf());
        go->GetComponent<Button>()->onClick.Invoke();
        EXPECT_FALSE(k.state()) << static_cast<int>(k.type);
        EXPECT_FALSE(on->activeSelf());
        EXPECT_TRUE(off->activeSelf());
    }
    // The three items store under separate keys, and each must have written 0 over the absent
    // value.
    EXPECT_EQ(PlayerPrefs::GetInt("SoundEnabled", 7), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("MusicEnabled", 7), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("SettingsIsVibration", 7), 0);
}

}  // namespace menus_test
