// The shop: packs bound by id to the shop's data, granted at a tap or after a watched video,
// flying into the coin bar; reached from the main menu's shop button and the coin bar's "+".
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "main_MenuSceneFixture.h"
#include "menus/ingame/XpMenu.h"
#include "menus/main/MainMenu.h"
#include "menus/resources/CoinsMenu.h"
#include "menus/resources/FlyCoin.h"
#include "menus/resources/ResourceIconView.h"
#include "menus/shop/ShopData.h"
#include "menus/shop/ShopItem.h"
#include "menus/shop/ShopMenu.h"
#include "support/FakeRewardAds.h"

namespace menus_test {

using test_support::FakeRewardAds;

// A price type is accepted as a number or by name. An amount must be a positive JSON number that
// fits: 99999999999 is beyond a 32-bit int, and "5" in quotes is text, so both entries are
// dropped.
TEST(ShopDataTest, EntriesThatWouldTakeOrGrantNothingAreLeftOut) {
    struct Case {
        const char* name;
        const char* element;
        bool kept;
    } const cases[] = {
        {"tap pack", R"({"Id":"a","PriceType":2,"Resources":[{"Id":"coin","Value":100}]})", true},
        {"video pack by name", R"({"Id":"a","PriceType":"REWARD_AD","Resources":[{"Id":"gem","Value":5}]})", true},
        {"negative amount", R"({"Id":"a","PriceType":2,"Resources":[{"Id":"coin","Value":-100}]})", false},
        {"zero amount", R"({"Id":"a","PriceType":2,"Resources":[{"Id":"coin","Value":0}]})", false},
        {"no resources", R"({"Id":"a","PriceType":2,"Resources":[]})", false},
        {"no id", R"({"PriceType":2,"Resources":[{"Id":"coin","Value":1}]})", false},
        {"unknown price name", R"({"Id":"a","PriceType":"CASH","Resources":[{"Id":"coin","Value":1}]})", false},
        {"amount too large", R"({"Id":"a","PriceType":2,"Resources":[{"Id":"coin","Value":99999999999}]})", false},
        {"amount as text", R"({"Id":"a","PriceType":2,"Resources":[{"Id":"coin","Value":"5"}]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each element is wrapped into a shop with just that entry, so the list holds one element
        // or none. A dropped entry still yields a shop object, never a null one.
        const auto shop = ShopData::FromJson(std::string(R"({"Elements":[)") + c.element + "]}", "test");
        EXPECT_EQ(shop->Elements.size(), c.kept ? 1u : 0u);
    }
    // Unreadable text and an "Elements" value that is not a list both end in an empty shop, so
    // callers need no separate error path.
    EXPECT_TRUE(ShopData::FromJson("{not json", "test")->Elements.empty());
    EXPECT_TRUE(ShopData::FromJson(R"({"Elements":{}})", "test")->Elements.empty());
}

TEST(ShopDataTest, ThePackagedShopHasEveryPackOfTheLayout) {
    const auto shop = ShopData::LoadDefault();
    // These ids are also the names of the cards in the shop layout; a missing entry would leave
    // its card without data.
    for (const char* id : {"coins_pack", "gems_pack", "video_pack"}) {
        SCOPED_TRACE(id);
        ASSERT_NE(shop->Find(id), nullptr);
    }
    EXPECT_EQ(shop->Find("video_pack")->PriceType, PriceType::REWARD_AD);
    EXPECT_EQ(shop->Find("coins_pack")->PriceType, ShopData::PRICE_TAP);
}

class ShopTest : public MenuSceneFixture {
protected:
    // Runs after every test, also after those that never installed a fake. The fake goes first,
    // while the menus still exist.
    void TearDown() override {
        FakeRewardAds::Remove();
        MenuSceneFixture::TearDown();
    }
    static UserDataController& User() { return UserDataController::Instance(); }
    // The main menu, then its shop button.
    ShopMenu* OpenShop() {
        // EXPECT is used here because ASSERT can't be: it returns without a value, which a
        // function returning a pointer does not allow. A failed tap is therefore reported and the
        // helper carries on.
        MenusController* c = LoadMain(640, 360);
        Seconds(0.4f);
        EXPECT_TRUE(Tap("MainMenu/ShopBtn"));
        Seconds(0.4f);
        return c->GetMeny<ShopMenu>();
    }
    // Gives null when no card has this id.
    static ShopItem* Item(ShopMenu* shop, const std::string& id) {
        for (ShopItem* item : shop->_items)
            if (item->Id() == id) return item;
        return nullptr;
    }
    // The flying icons live under the coin menu. Each comparison adds 1 or 0, so the sum counts
    // the icons of one resource, and coins and gems can be told apart while both are in the air.
    static int Flying(const std::string& resource) {
        int n = 0;
        for (FlyCoin* coin : MenusController::Instance()->GetLinkMenu<CoinsMenu>()->GetComponentsInChildren<FlyCoin>())
            n += coin->GetComponent<ResourceIconView>()->resourceId() == resource;
        return n;
    }
    static float Alpha(ShopItem* item) { return item->GetComponent<engine::ui::CanvasGroup>()->alpha; }
    static bool Interactable(ShopItem* item) { return item->GetComponent<engine::ui::Button>()->interactable(); }
    // Shows the shop again over a shop of the test's own.
    static void Reshow(ShopMenu* shop, const ShopData& data, MenuTable table = {{"FromMenu", std::string("MainMenu")}}) {
        // The menu keeps only the address, so the data must outlive the showing. It is set before
        // Show because the packs are bound to their entries when the menu is shown.
        shop->_shopData = &data;
        MenusController::Instance()->Show<ShopMenu>(table);
    }
};

TEST_F(ShopTest, TheShopButtonOpensTheShopWithTheCoinBarAndClosingReturnsToTheMainMenu) {
    ShopMenu* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    MenusController* c = MenusController::Instance();
    EXPECT_TRUE(c->IsShow<ShopMenu>());
    EXPECT_EQ(shop->fromMenu(), "MainMenu");
    // The shop brings the coin bar along but not the XP bar.
    EXPECT_TRUE(c->GetLinkMenu<CoinsMenu>()->IsShow());
    EXPECT_FALSE(c->GetLinkMenu<XpMenu>()->IsShow());
    EXPECT_EQ(Item(shop, "coins_pack")->_valueText->text(), "100");
    // A pack with two resources shows both amounts joined by a plus: 300 coins and 10 gems.
    EXPECT_EQ(Item(shop, "video_pack")->_valueText->text(), "300 + 10");
    EXPECT_FALSE(ErrorLogged("ShopMenu")) << "every pack of the layout has its entry";

    ASSERT_TRUE(Tap("ShopMenu/CloseBtn"));
    Seconds(0.4f);
    EXPECT_TRUE(c->IsShow<MainMenu>());
    // The coin bar's "+" is the other way in; it names the menu it came from.
    ASSERT_TRUE(Tap("CoinsMenu/CoinsShopBtn"));
    Seconds(0.4f);
    EXPECT_TRUE(c->IsShow<ShopMenu>());
    EXPECT_EQ(shop->fromMenu(), "MainMenu");
}

TEST_F(ShopTest, ATapPackFliesItsCoinsFromThePackIntoTheBar) {
    // A known balance makes the sum exact: 20 + 100 = 120.
    User().SetResource("coin", 20);
    ShopMenu* shop = OpenShop();
    ASSERT_TRUE(Tap("ShopMenu/Cards/coins_pack"));
    EXPECT_EQ(User().GetResourceValue("coin"), 120) << "saved at once";
    // The number of icons is fixed and says nothing about the amount granted.
    EXPECT_EQ(Flying("coin"), CoinsMenu::MAX_FLY_COINS);
    Seconds(1.3f);
    // The balance was right at the tap; the number on the bar is checked once the flight has had
    // time to end.
    EXPECT_EQ(MenusController::Instance()->GetLinkMenu<CoinsMenu>()->coinsValue(), 120);
    (void)shop;
}

TEST_F(ShopTest, AVideoPackGrantsOnlyAfterAWatchedVideoAndFliesBothKinds) {
    ShopData data;
    // Built in the test, so the amounts do not depend on the packaged shop. It must live as long
    // as the menu shows it.
    data.Elements.push_back({"video_pack", PriceType::REWARD_AD, {{"coin", 100}, {"gem", 5}}});
    // Starts with no video available and with a failing outcome, so the greyed state and the
    // failed video can be checked before the good case.
    auto fake = FakeRewardAds::Install(false, FakeRewardAds::Outcome::Failed);
    ShopMenu* shop = OpenShop();
    Reshow(shop, data);
    Seconds(0.4f);
    ShopItem* pack = Item(shop, "video_pack");
    EXPECT_FALSE(Interactable(pack)) << "no video ready: greyed";
    EXPECT_FLOAT_EQ(Alpha(pack), 0.5f);
    EXPECT_EQ(pack->_valueText->text(), "100 + 5");
    EXPECT_TRUE(pack->_rewardBadge->activeSelf());
    EXPECT_FALSE(pack->_freeBadge->activeSelf());

    // The menu is not shown again: the pack has to follow the change in availability by itself.
    fake->SetAvailable(true);
    EXPECT_TRUE(Interactable(pack));
    EXPECT_FLOAT_EQ(Alpha(pack), 1.0f);
    // Balances are read just before the tap, so the checks rest on differences and not on the
    // starting amounts.
    const int coins = User().GetResourceValue("coin"), gems = User().GetResourceValue("gem");
    ASSERT_TRUE(Tap("ShopMenu/Cards/video_pack"));
    // Proves that the video was really asked for, so the unchanged balance comes from its failure
    // and not from a tap that did nothing.
    EXPECT_EQ(fake->shown.size(), 1u);
    EXPECT_EQ(User().GetResourceValue("coin"), coins) << "a failed video grants nothing";
    EXPECT_EQ(User().GetResourceValue("gem"), gems);

    fake->outcome = FakeRewardAds::Outcome::Watched;
    // The same pack is tapped again without a new showing, so a failed video must leave it usable.
    ASSERT_TRUE(Tap("ShopMenu/Cards/video_pack"));
    EXPECT_EQ(User().GetResourceValue("coin"), coins + 100);
    EXPECT_EQ(User().GetResourceValue("gem"), gems + 5);
    EXPECT_EQ(Flying("coin"), CoinsMenu::MAX_FLY_COINS);
    // Five gems send as many icons as a hundred coins.
    EXPECT_EQ(Flying("gem"), CoinsMenu::MAX_FLY_COINS);

    // Granted at a tap from now on: the video is not asked for and one tap grants once.
    ShopData tap;
    // The same card now has another price. If the handler of the earlier showing were still
    // attached, the tap would ask for a video or grant 7 coins twice.
    tap.Elements.push_back({"video_pack", ShopData::PRICE_TAP, {{"coin", 7}}});
    Reshow(shop, tap);
    Seconds(1.5f);
    // Forgets the two videos above, so an empty list means this tap asked for none.
    fake->shown.clear();
    const int before = User().GetResourceValue("coin");
    ASSERT_TRUE(Tap("ShopMenu/Cards/video_pack"));
    EXPECT_TRUE(fake->shown.empty());
    EXPECT_EQ(User().GetResourceValue("coin"), before + 7);
}

TEST_F(ShopTest, PacksWithoutAGrantableEntryAreLoggedAtEveryShowingAndGrantNothing) {
    ShopData data;
    // Entries put in directly do not pass through FromJson, so the negative amount reaches the
    // menu and its own check is tested. The gem pack carries a price type the shop does not
    // handle, and the video pack has no entry at all.
    data.Elements.push_back({"coins_pack", ShopData::PRICE_TAP, {{"coin", -500}}});
    data.Elements.push_back({"gems_pack", PriceType::COIN, {{"gem", 5}}});
    ShopMenu* shop = OpenShop();
    const int coins = User().GetResourceValue("coin"), gems = User().GetResourceValue("gem");
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        // Cleared in each round, so the second showing must log again and can't pass on the first
        // one's messages.
        errors_.clear();
        Reshow(shop, data);
        Seconds(0.4f);
        EXPECT_TRUE(ErrorLogged("not find ShopElementData for id = video_pack"));
        EXPECT_TRUE(ErrorLogged("grants -500 of 'coin'"));
        EXPECT_FALSE(Interactable(Item(shop, "video_pack")));
        EXPECT_FALSE(Interactable(Item(shop, "coins_pack")));
    }
    // Called directly because a greyed button takes no taps; the handler itself must refuse to
    // grant.
    Item(shop, "video_pack")->OnClick();
    Item(shop, "coins_pack")->OnClick();
    Item(shop, "gems_pack")->OnClick();
    EXPECT_TRUE(ErrorLogged("not supported priceType = COIN"));
    EXPECT_EQ(User().GetResourceValue("coin"), coins);
    EXPECT_EQ(User().GetResourceValue("gem"), gems);
}

TEST_F(ShopTest, ShownWithoutFromMenuItLogsAndStillFillsThePacks) {
    ShopMenu* shop = OpenShop();
    // The menu's own data is passed back in, so the only thing that differs from a normal showing
    // is the empty table.
    const ShopData* packaged = shop->_shopData;
    Reshow(shop, *packaged, {});
    EXPECT_TRUE(ErrorLogged("data is null or not find key FromMenu"));
    EXPECT_EQ(Item(shop, "gems_pack")->_valueText->text(), "5");
    // The missing key is logged but does not end the showing early: the packs are still bound.
    EXPECT_NE(Item(shop, "gems_pack")->data(), nullptr);
}

}  // namespace menus_test
