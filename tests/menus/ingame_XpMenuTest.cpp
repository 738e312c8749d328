// The experience bar and the level-up popup on the real main menu.
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ingame_Support.h"
#include "menus/ingame/EndGameMenu.h"
#include "menus/ingame/IncLevelMenu.h"
#include "menus/ingame/XpMenu.h"
#include "menus/main/MainMenu.h"
#include "menus/select/SelectMiniGameMenu.h"
#include "menus/resources/FlyCoin.h"

namespace ingame_test {

// Every test starts on a loaded main menu with the experience bar already shown. Both pointers
// belong to the scene and hold only while Main stays loaded.
class XpBar : public InGameFixture {
protected:
    void SetUp() override {
        InGameFixture::SetUp();
        SceneManager::LoadScene(0);
        ASSERT_TRUE(RunUntilActive("Main"));
        RunSeconds(0.5f);
        controller_ = MenusController::Instance();
        ASSERT_NE(controller_, nullptr);
        xp_ = controller_->GetLinkMenu<XpMenu>();
        ASSERT_NE(xp_, nullptr);
        ASSERT_TRUE(xp_->IsShow());
    }
    // Inactive icons are counted too, so zero means that they are gone and not merely hidden.
    int FlyingIcons() const { return static_cast<int>(xp_->GetComponentsInChildren<FlyCoin>(true).size()); }

    MenusController* controller_ = nullptr;
    XpMenu* xp_ = nullptr;
};

TEST_F(XpBar, EveryGainFromAPlaceSendsTenIconsAndTheBarFillsWhenTheyLand) {
    auto& user = UserDataController::Instance();
    user.SetResource(Constants::RES_XP, 0);
    // Shown again and again, the bar still listens once.
    for (int i = 0; i < 3; ++i) {
        controller_->Show<SelectMiniGameMenu234>();
        RunSeconds(0.4f);
        EXPECT_FALSE(xp_->IsShow());
        controller_->Show<MainMenu>();
        RunSeconds(0.4f);
        EXPECT_TRUE(xp_->IsShow());
    }
    EXPECT_FLOAT_EQ(xp_->_progressImage->fillAmount(), 0.0f);
    // The third argument is the place the gain comes from. It is what makes icons fly; the changes
    // without it further down move the bar directly.
    user.ChangeResource(Constants::RES_XP, 10, xp_->_fakeTestTransform);
    // An exact count also proves the single listener: a bar that subscribed again on each of the
    // three showings would send several times this many.
    EXPECT_EQ(FlyingIcons(), XpMenu::MAX_FLY_XP);
    EXPECT_FLOAT_EQ(xp_->_progressImage->fillAmount(), 0.0f) << "the bar waits for the icons";
    RunSeconds(1.3f);
    EXPECT_EQ(FlyingIcons(), 0);
    // A level needs 30 experience, so 10 fills a third of the bar. Below, 15 fills half.
    EXPECT_NEAR(xp_->_progressImage->fillAmount(), 10.0f / 30.0f, 1e-4f);

    // Without a start point the bar moves at once.
    user.SetResource(Constants::RES_XP, 15);
    EXPECT_EQ(FlyingIcons(), 0);
    EXPECT_NEAR(xp_->_progressImage->fillAmount(), 0.5f, 1e-4f);
}

TEST_F(XpBar, ReachingTheNeededXpOpensTheLevelUpOnceThatClearsXpAndAddsALevel) {
    auto& user = UserDataController::Instance();
    const int level = user.GetResourceValue(Constants::RES_LEVEL);
    // One short of the 30 needed, so the popup must still be closed.
    user.SetResource(Constants::RES_XP, 29);
    EXPECT_FALSE(controller_->IsShow<IncLevelMenu>());
    user.ChangeResource(Constants::RES_XP, 1);  // exactly the 30 a level needs
    auto* popup = controller_->GetMeny<IncLevelMenu>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShow());
    EXPECT_TRUE(controller_->IsShow<MainMenu>()) << "a popup over the menu";
    EXPECT_TRUE(xp_->IsShow());
    // While it appears: the old level, no close button yet.
    EXPECT_EQ(popup->_levelText->text(), std::to_string(level));
    EXPECT_FALSE(popup->_closeBtn->gameObject()->activeSelf());
    EXPECT_FALSE(popup->_coinsMultiplierText->gameObject()->activeSelf());

    // Long enough for the popup to finish appearing. Only then are the experience cleared and the
    // level raised, so the checks above and below see two different states.
    RunSeconds(0.6f);
    EXPECT_EQ(user.GetResourceValue(Constants::RES_XP), 0);
    EXPECT_EQ(user.GetResourceValue(Constants::RES_LEVEL), level + 1);
    EXPECT_EQ(popup->_levelText->text(), std::to_string(level + 1));
    EXPECT_EQ(xp_->_levelText->text(), std::to_string(level + 1));
    EXPECT_FLOAT_EQ(xp_->_progressImage->fillAmount(), 0.0f);
    EXPECT_TRUE(popup->_closeBtn->gameObject()->activeSelf());
    EXPECT_TRUE(popup->_coinsMultiplierText->gameObject()->activeSelf());
    // A further second with the popup open would show a level being added on every frame or a
    // second time.
    RunSeconds(1.0f);
    EXPECT_EQ(user.GetResourceValue(Constants::RES_LEVEL), level + 1) << "once per showing";

    popup->_closeBtn->onClick.Invoke();
    RunSeconds(0.4f);
    EXPECT_FALSE(popup->IsShow());
    EXPECT_TRUE(controller_->IsShow<MainMenu>());

    // More than enough xp: the excess is dropped with the rest.
    user.SetResource(Constants::RES_XP, 25);
    // 25 and 20 make 45, which is 15 more than needed. The 15 are not carried over: the experience
    // returns to 0 and the level rises by one, making two since the start of the test.
    user.ChangeResource(Constants::RES_XP, 20);
    RunSeconds(0.6f);
    EXPECT_EQ(user.GetResourceValue(Constants::RES_XP), 0);
    EXPECT_EQ(user.GetResourceValue(Constants::RES_LEVEL), level + 2);
}

// The experience a collected result brings fills the bar while the menu scene is away: the level-up
// comes when the players are back on the main menu.
TEST_F(InGameFixture, ALevelFilledInAMatchIsCelebratedBackOnTheMainMenu) {
    StartMatch(2, ArenaRecord());
    auto& user = UserDataController::Instance();
    // Starts exactly one match reward below the 30 a level needs, so collecting the results
    // reaches it with nothing to spare.
    user.SetResource(Constants::RES_XP, 30 - EndGameMenu::MATCH_XP);
    const int level = user.GetResourceValue(Constants::RES_LEVEL);
    RunSeconds(3.0f);
    ArenaGame::last->TestGameEnd();
    auto* results = Menu<EndGameMenu>();
    ASSERT_NE(results, nullptr);
    RunSeconds(0.5f);
    results->_menuBtn->onClick.Invoke();
    ASSERT_TRUE(RunUntilActive("Main"));
    // Gives the popup time to open on the main menu and finish appearing, since the experience and
    // level change only after that.
    RunSeconds(1.0f);
    ASSERT_NE(MenusController::Instance(), nullptr);
    EXPECT_TRUE(MenusController::Instance()->IsShow<IncLevelMenu>());
    EXPECT_EQ(user.GetResourceValue(Constants::RES_XP), 0);
    EXPECT_EQ(user.GetResourceValue(Constants::RES_LEVEL), level + 1);
}

}  // namespace ingame_test
