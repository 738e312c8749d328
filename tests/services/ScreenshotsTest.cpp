// The debug screenshot keys: numbered captures per language and screen size, the time toggle,
// the stand-in banner, and a clear refusal once every number is taken.
#include <filesystem>
#include <fstream>

#include "ServicesFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputServer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "framework/debug/ServiceScreenshots.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/services/ads/ServiceAds.h"

namespace services_test {

using org::quorvel::framework::LocalizationsData;
using org::quorvel::framework::services::ServiceAds;
using org::quorvel::framework::services::ServiceLocalization;
using org::quorvel::framework::services::ServiceScreenshots;
namespace fs = std::filesystem;

// The fixture pins what a capture's path is built from, namely the save folder, the language and
// the screen size, so Expected can spell out whole file names.
class ScreenshotsTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        engine::InputServer::Install();
        // Preferences go into the per-test folder, which exists only once the base SetUp has run.
        engine::PlayerPrefs::SetStorageFolder(dir_.string());
        ServiceLocalization::ResetInstance();
        ServiceLocalization::Instance().Init(LocalizationsData::LoadDefault());
        ServiceLocalization::Instance().ChangeLanguage("en");
        engine::Screen::SetResolution(1280, 720);
        shots = boot_->AddComponent<ServiceScreenshots>();
        // A flat 8 x 8 picture takes the place of the screen, so the tests need nothing drawn.
        shots->Capture = [] { return engine::ImageData(8, 8, engine::Color32(10, 20, 30, 255)); };
    }
    void TearDown() override {
        engine::InputServer::Shutdown();
        ServiceLocalization::ResetInstance();
        ServicesFixture::TearDown();
    }
    // Key down and key up each get a frame of their own, so two calls in a row count as two
    // separate presses.
    static void Press(engine::Key k) {
        engine::Input::InjectKeyDown(k, false);
        Frame();
        engine::Input::InjectKeyUp(k);
        Frame();
    }
    // Expected("en", 101) ends in 1_Data/Screenshots/en/1280_720/101.png. The size is written out
    // here and must change together with the resolution in SetUp.
    std::string Expected(const char* lang, int n) const {
        return (dir_ / "1_Data" / "Screenshots" / lang / "1280_720" / (std::to_string(n) + ".png")).string();
    }
    ServiceScreenshots* shots = nullptr;
};

TEST_F(ScreenshotsTest, EachPressOfSTakesTheNextNumberAndALanguageStartsAgain) {
    for (int i = 0; i < 3; ++i) {
        Press(engine::Key::S);
        // Thirty frames make 0.5 s, so each capture is saved before the next press.
        Frames(30);  // the capture waits 0.2 s
    }
    ASSERT_EQ(shots->Saved(), (std::vector<std::string>{Expected("en", 101), Expected("en", 102), Expected("en", 103)}));
    for (const auto& p : shots->Saved()) EXPECT_TRUE(fs::is_regular_file(p));

    ServiceLocalization::Instance().ChangeLanguage("ru");
    Press(engine::Key::S);
    Frames(30);
    EXPECT_EQ(shots->Saved().back(), Expected("ru", 101));
}

TEST_F(ScreenshotsTest, SpaceTogglesTimeAndAWinsOverSInTheSameFrame) {
    // Starting from 0.5 shows that the toggle does not remember the old speed: the first press
    // gives 0, the second gives 1.
    engine::Time::setTimeScale(0.5f);
    Press(engine::Key::Space);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Press(engine::Key::Space);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    const float banner = ServiceAds::Instance().GetBannerHeight();
    // Both keys go down before a single frame runs, so that frame sees them together.
    engine::Input::InjectKeyDown(engine::Key::A, false);
    engine::Input::InjectKeyDown(engine::Key::S, false);
    Frame();
    engine::Input::InjectKeyUp(engine::Key::A);
    engine::Input::InjectKeyUp(engine::Key::S);
    // The scale is 1 again after the second Space, so 0.5 s would be enough for a capture to
    // appear if S had been handled too.
    Frames(30);
    EXPECT_NE(ServiceAds::Instance().GetBannerHeight(), banner);
    EXPECT_TRUE(shots->Saved().empty());
    // The fixture does not reset the ads service, so the banner that A toggled has to be toggled
    // back here.
    ServiceAds::Instance().EmulateBanner();  // back as it was
}

TEST_F(ScreenshotsTest, WithEveryNumberTakenNothingIsOverwritten) {
    const fs::path folder = fs::path(Expected("en", 101)).parent_path();
    fs::create_directories(folder);
    // Fills all 99 numbers from 101 to 199. The text "mine" marks the files, so an overwrite would
    // show in the content.
    for (int n = 101; n <= 199; ++n) std::ofstream(folder / (std::to_string(n) + ".png")) << "mine";
    EXPECT_FALSE(shots->FreeFileName().has_value());
    Press(engine::Key::S);
    Frames(30);
    EXPECT_TRUE(shots->Saved().empty());
    std::ifstream first(folder / "101.png");
    std::string text((std::istreambuf_iterator<char>(first)), {});
    EXPECT_EQ(text, "mine");
}

TEST_F(ScreenshotsTest, TheRunOverEveryLanguageCapturesEachAndPutsTheLanguageBack) {
    shots->TakeScreenshotForAllLanguages();
    Frames(200);
    int languages = 0;
    for (const auto& l : ServiceLocalization::Instance().SupportLanguages())
        if (l && l->IsAvailable) ++languages;
    // With a single language, the check that the language is put back would prove nothing.
    ASSERT_GE(languages, 2);
    EXPECT_EQ(static_cast<int>(shots->Saved().size()), languages);
    EXPECT_EQ(ServiceLocalization::GetId(ServiceLocalization::Instance().CurrentLanguage()), "en");
    // Each language into its own folder, each starting at 101.
    for (const auto& p : shots->Saved()) EXPECT_EQ(fs::path(p).filename(), "101.png") << p;
}

}  // namespace services_test
