// Pictures of the menu scene's screens at three landscape shapes, for looking at. They land in
// build/screenshots/menus.
#include "main_MenuSceneFixture.h"
#include "menus/main/MainMenu.h"
#include "menus/select/SelectMiniGameMenu.h"
#include "menus/popups/FastAlertMenu.h"
#include "menus/popups/PopupYesNo.h"

namespace menus_test {

// Drives the menu scene through its screens and saves a PNG of each, once per window shape, then
// repeats two screens in other languages. The main test is a single walk: each step starts from
// the screen the last one left, so the order matters, and the waits let animations settle or catch
// them midway. The checks cover navigation and saving; how a picture looks is left to the viewer.
class MenuScreenshots : public MenuSceneFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MenuScreenshots, EveryScreenOfTheMenuScene) {
    if (!Window::hasGL()) GTEST_SKIP() << "no GL context";
    const auto [w, h] = GetParam();
    UserDataController::Instance().SetResource("coin", 1250);
    UserDataController::Instance().SetResource("gem", 35);
    MenusController* c = LoadMain(w, h);
    ASSERT_NE(c, nullptr);
    Seconds(0.6f);
    EXPECT_TRUE(SaveShot("main_menu"));

    // Coins on their way into the bar.
    UserDataController::Instance().ChangeResource("coin", 40, FindActive("MainMenu/Players234GameBtn")->transform());
    // Half a second catches the coins midway; the further second below lets them land before the
    // next screen.
    Seconds(0.5f);
    EXPECT_TRUE(SaveShot("main_menu_coins_flying"));
    Seconds(1.0f);

    ASSERT_TRUE(Tap("MainMenu/Player1GameBtn"));
    Seconds(0.5f);
    EXPECT_TRUE(SaveShot("one_player_list"));
    c->Show<MainMenu>();
    Seconds(0.5f);

    c->Show<PopupYesNo>({{"text", std::string("Leave the party?")}, {"callback", PopupYesNo::Answer([](bool) {})}});
    Seconds(0.5f);
    EXPECT_TRUE(SaveShot("popup_yes_no"));
    c->Hide<PopupYesNo>();
    Seconds(0.3f);

    // Enough experience for the next level opens the level-up popup over the menu.
    UserDataController::Instance().ChangeResource("xp", UserDataController::Instance().GetXpForLevel(1));
    Seconds(0.9f);
    EXPECT_TRUE(SaveShot("main_menu_level_up"));
    // The tap is tried only when the popup is up, and its result is not checked; Show<MainMenu>()
    // below brings the menu back either way.
    if (auto* close = FindActive("IncLevelMenu/CloseBtn")) Tap("IncLevelMenu/CloseBtn"), (void)close;
    c->Show<MainMenu>();
    Seconds(0.5f);

    ASSERT_TRUE(Tap("MainMenu/Players234GameBtn"));
    Seconds(0.6f);
    EXPECT_TRUE(c->IsShow<SelectMiniGameMenu234>());
    EXPECT_TRUE(SaveShot("select_mini_game"));

    ASSERT_TRUE(Tap("TournamentButtons/EnabledButton"));
    Seconds(0.4f);
    // Tap results are ignored, so a game without an active card does not stop the walk.
    for (const char* game : {"Coins", "KnifesHit", "Cannons"}) Tap(std::string("Content/") + game);
    Seconds(0.3f);
    EXPECT_TRUE(SaveShot("select_mini_game_tournament"));
}

// The shapes are 16:9, 20:9 and 4:3. Test names may hold only letters, digits and underscores,
// which 1280x720 satisfies.
INSTANTIATE_TEST_SUITE_P(Shapes, MenuScreenshots,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace menus_test

namespace menus_test {

// The longest words of the other languages on the narrowest shape.
TEST_F(MenuSceneFixture, OtherLanguagesFitTheNarrowestScreen) {
    if (!Window::hasGL()) GTEST_SKIP() << "no GL context";
    using org::quorvel::framework::SystemLanguage;
    using org::quorvel::framework::services::ServiceLocalization;
    for (auto [language, code] : {std::pair{SystemLanguage::Russian, "ru"}, std::pair{SystemLanguage::German, "de"}}) {
        // Changed before LoadMain(), so the scene is built under the new language; the code in the
        // file name keeps the ru and de pictures apart.
        ServiceLocalization::Instance().ChangeLanguage(language);
        MenusController* c = LoadMain(1024, 768);
        Seconds(0.6f);
        EXPECT_TRUE(SaveShot(std::string("main_menu_") + code));
        c->Show<SelectMiniGameMenu234>();
        Seconds(0.6f);
        EXPECT_TRUE(SaveShot(std::string("select_mini_game_") + code));
    }
}

}  // namespace menus_test
