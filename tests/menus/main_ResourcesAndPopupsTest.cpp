// The coin bar's flying coins, the counter text, the fast alert and the yes/no popup.
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedTextView.h"
#include "main_MenuSceneFixture.h"
#include "menus/main/MainMenu.h"
#include "menus/popups/FastAlertMenu.h"
#include "menus/popups/PopupYesNo.h"
#include "menus/resources/CoinsMenu.h"
#include "menus/resources/FlyCoin.h"
#include "menus/resources/ResourceIconView.h"
#include "menus/resources/ResourceTextView.h"

namespace menus_test {

// Builds the real menu scene and checks how amounts held by UserDataController reach the screen,
// as icons flying to the bar and as a counter text, and how the alert and the yes/no popup treat
// their data. Resources set before Bar() are already there when the scene starts, and the waits
// carry flights and fades to the moment each check needs. The data map given to Show() feeds the
// popups; with a needed key left out they log an error and keep their earlier text.
class ResourcesTest : public MenuSceneFixture {
protected:
    // Loads the scene at 640 by 360 and lets 0.4 s pass before handing back the bar; tests that
    // need only the loaded scene ignore the result.
    CoinsMenu* Bar() {
        MenusController* c = LoadMain(640, 360);
        Seconds(0.4f);
        return c->GetLinkMenu<CoinsMenu>();
    }
    // Counts components under the bar, so an icon leaves the count only when its object is gone
    // from there.
    static int Flying(CoinsMenu* bar) { return static_cast<int>(bar->GetComponentsInChildren<FlyCoin>().size()); }
    static UserDataController& User() { return UserDataController::Instance(); }
};

TEST_F(ResourcesTest, CoinsFromAPlaceChangeTheNumberWhenTheyLand) {
    // Set before the scene loads, so the bar starts from a known 100.
    User().SetResource("coin", 100);
    CoinsMenu* bar = Bar();
    ASSERT_EQ(bar->coinsValue(), 100);
    Transform* from = FindActive("MainMenu/Players234GameBtn")->transform();
    User().ChangeResource("coin", 40, from);
    Frame();
    EXPECT_EQ(Flying(bar), CoinsMenu::MAX_FLY_COINS);
    EXPECT_EQ(bar->coinsValue(), 100);
    EXPECT_EQ(bar->_coinsText->text(), "100");
    // Stops 0.15 s short of the nominal landing time; the next wait of 0.3 s ends about as long
    // after it, so the two checks bracket the change from 100 to 140.
    Seconds(FlyCoin::BURST_SECONDS + FlyCoin::FLY_SECONDS - 0.15f);
    EXPECT_EQ(bar->coinsValue(), 100) << "still on the way";
    Seconds(0.3f);
    EXPECT_EQ(bar->coinsValue(), 140);
    EXPECT_EQ(bar->_coinsText->text(), "140");
    EXPECT_EQ(Flying(bar), 0) << "every icon is gone once landed";

    // Without a start point the number changes at once and nothing flies.
    User().ChangeResource("coin", 5);
    EXPECT_EQ(bar->coinsValue(), 145);
    EXPECT_EQ(Flying(bar), 0);
    // Other resources leave the bar alone.
    User().ChangeResource("xp", 3, from);
    EXPECT_EQ(Flying(bar), 0);
}

TEST_F(ResourcesTest, GemsFlyToTheGemIconAsGems) {
    User().SetResource("gem", 5);
    CoinsMenu* bar = Bar();
    User().ChangeResource("gem", 2, FindActive("MainMenu/Players234GameBtn")->transform());
    Frame();
    const auto coins = bar->GetComponentsInChildren<FlyCoin>();
    // Ten icons for an amount of two: the number of icons is not the amount.
    ASSERT_EQ(coins.size(), 10u);
    for (FlyCoin* coin : coins) EXPECT_EQ(coin->GetComponent<ResourceIconView>()->resourceId(), "gem");
    Seconds(1.3f);
    EXPECT_EQ(bar->gemsValue(), 7);
    EXPECT_EQ(bar->coinsValue(), User().GetResourceValue("coin"));
}

TEST_F(ResourcesTest, FlyingIconArrivesOnItsTargetOnceAndADestroyedOneCallsNothing) {
    Bar();
    int arrived = 0;
    Prefab prefab = Prefab("Icon", [](Transform* parent) {
        GameObject* go = GameObject::Create<RectTransform>("Icon", parent);
        go->AddComponent<ui::Image>();
        go->AddComponent<ResourceIconView>();
        go->AddComponent<FlyCoin>();
        return go;
    });
    Transform* parent = FindActive("LinkMenus")->transform();
    auto* a = prefab.Instantiate(parent)->GetComponent<FlyCoin>();
    auto* b = prefab.Instantiate(parent)->GetComponent<FlyCoin>();
    a->Init("coin", {100, 100, 0}, {600, 300, 0}, [&] { ++arrived; });
    b->Init("coin", {100, 100, 0}, {600, 300, 0}, [&] { ++arrived; });
    Seconds(0.2f);
    // This one goes 0.2 s into its flight, before landing, so its callback must not run and
    // arrived ends at 1, not 2.
    Object::Destroy(b->gameObject());
    // Taken while the icon still lives; it tests false once the landed icon has been destroyed, a
    // question the raw pointer could not answer.
    Ref<FlyCoin> ra(a);
    Seconds(1.2f);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(ra);
}

TEST_F(ResourcesTest, CounterTextFollowsItsResourceWhileEnabled) {
    Bar();
    auto* text = UIFactory::CreateText("Counter", FindActive("MainMenu")->transform(), "", 40);
    auto* view = text->gameObject()->AddComponent<org::quorvel::framework::LocalizedTextView>();
    view->_txt = text;
    auto* counter = text->gameObject()->AddComponent<ResourceTextView>();
    counter->_resourceId = "gem";
    counter->_localizationKey = "strCount";
    Frame();
    User().SetResource("gem", 12);
    EXPECT_EQ(text->text(), "12");
    text->gameObject()->SetActive(false);
    // While disabled the counter misses the change to 13; enabling it again must read the current
    // value rather than wait for the next change.
    User().SetResource("gem", 13);
    EXPECT_EQ(text->text(), "12");
    text->gameObject()->SetActive(true);
    EXPECT_EQ(text->text(), "13");
}

class PopupsTest : public ResourcesTest {};

TEST_F(PopupsTest, YesNoAnswersOnceAndClosesItself) {
    Bar();
    MenusController* c = MenusController::Instance();
    std::vector<bool> answers;
    // The vector records the number of calls as well as their values, so one tap must leave
    // exactly one true.
    c->Show<PopupYesNo>({{"text", std::string("Sure?")}, {"callback", PopupYesNo::Answer([&](bool a) { answers.push_back(a); })}});
    EXPECT_TRUE(c->IsShow<MainMenu>()) << "shown over the current menu";
    Seconds(0.4f);
    EXPECT_EQ(c->GetMeny<PopupYesNo>()->_titleText->text(), "Sure?");
    ASSERT_TRUE(Tap("PopupYesNo/Panel/Face/YesBtn"));
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Tap() runs only two frames, so IsShow() has to turn false at the answer, not at the end of
    // the fade.
    EXPECT_FALSE(c->IsShow<PopupYesNo>());
    // A second tap while it fades out, or a direct close, calls nothing: the answer was cleared.
    Tap("PopupYesNo/Panel/Face/NoBtn");
    c->GetMeny<PopupYesNo>()->Close(false);
    EXPECT_EQ(answers, std::vector<bool>{true});

    // No callback this time: the error is logged and the title from the first Show() stays.
    c->Show<PopupYesNo>({{"text", std::string("Again?")}});
    EXPECT_TRUE(ErrorLogged("data is null or not find key 'text' or 'callback'"));
    EXPECT_EQ(c->GetMeny<PopupYesNo>()->_titleText->text(), "Sure?") << "nothing changes";
}

TEST_F(PopupsTest, FastAlertWithoutTextKeepsItsLastMessage) {
    Bar();
    MenusController* c = MenusController::Instance();
    c->Show<FastAlertMenu>({{"text", std::string("strSaved")}});
    Frame();
    auto* alert = c->GetMeny<FastAlertMenu>();
    auto* text = alert->_localizedText->GetComponent<ui::Text>();
    EXPECT_EQ(text->text(), "SAVED!");
    // Nothing closes the alert here; within three seconds it has to hide by itself.
    Seconds(3.0f);
    EXPECT_FALSE(alert->IsShow());
    // The missing text is logged, yet the alert still opens, with the message from last time.
    c->Show<FastAlertMenu>();
    EXPECT_TRUE(ErrorLogged("data is null or not find key 'text'"));
    EXPECT_TRUE(alert->IsShow());
    Frame();
    EXPECT_EQ(text->text(), "SAVED!");
    // A text that is no key shows as it is.
    Seconds(3.0f);
    c->Show<FastAlertMenu>({{"text", std::string("Hello there")}});
    Frame();
    // Capitals here too, although this text is in no table: upper case is applied to whatever is
    // shown.
    EXPECT_EQ(text->text(), "HELLO THERE");
}

}  // namespace menus_test
