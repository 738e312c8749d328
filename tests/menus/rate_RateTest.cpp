// The rating prompt: when it comes (the fifth occasion, then 15 after "later", 100 after a low
// rating, never after a good one), the store page it opens, its stars and buttons, and the
// counters kept across runs.
#include "core_MenusFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "framework/boot/BaseGameConfig.h"
#include "menus/core/MenusController.h"
#include "menus/rate/ButtonStar.h"
#include "menus/rate/RateGameController.h"
#include "menus/rate/RateGameMenu.h"
#include "menus/rate/RateLayout.h"
#include "party/MatchServices.h"

namespace menus_test {

namespace fw = org::quorvel::framework;

// Tests when the rating prompt comes up, what each answer does to its schedule, and how the store
// address is built. Static hooks take the place of the browser and the scene loader and record
// what would have been opened or loaded. Occasions go through CheckAfterWin(), which counts tries
// towards the limit in needTries(), and a low rating or a delay pushes that limit up. Controller()
// must run before NextPrompt() and Menu(), which work through MenusController::Instance().
class RateTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        savedApp_ = fw::BaseGameConfig::AppData;
        UseStore("https://store.example");
        RateGameController::OpenUrl = [this](const std::string& url) {
            opened_.push_back(url);
            return true;
        };
        MatchServices::LoadScene = [this](const std::string& scene) { loaded_.push_back(scene); };
    }
    // The hooks capture this fixture, so they are cleared before it goes away; the shared AppData
    // returns to what SetUp() found.
    void TearDown() override {
        RateGameController::OpenUrl = nullptr;
        MatchServices::LoadScene = nullptr;
        RateGameController::ResetInstance();
        fw::BaseGameConfig::AppData = savedApp_;
        MenusFixture::TearDown();
    }
    static void UseStore(const std::string& address) {
        auto app = std::make_shared<fw::AppData>();
        app->AppBundle = "org.quorvel.cornerparty";
        app->StoreAddress = address;
        fw::BaseGameConfig::AppData = app;
        // The reset follows the swap, so the next Instance() is created with the new address
        // already in place.
        RateGameController::ResetInstance();
    }
    MenusController* Controller() {
        auto data = std::make_shared<MenusData>();
        data->MenusPrefabs = {ratelayout::RateGameMenuPrefab()};
        return ControllerWith(data);
    }
    // Occasions until the prompt shows (it is hidden again each time); 0 when it never does.
    int NextPrompt(int limit = 400) {
        MenusController* c = MenusController::Instance();
        for (int i = 1; i <= limit; ++i) {
            if (RateGameController::Instance().CheckAfterWin()) {
                EXPECT_TRUE(c->IsShow<RateGameMenu>());
                c->Hide<RateGameMenu>();
                // Returns the running total, not this loop's count: after a prompt at 5 and
                // Later(), the loop turns 15 times and the result is 20.
                return RateGameController::Instance().tries();
            }
            EXPECT_FALSE(c->IsShow<RateGameMenu>());
        }
        return 0;
    }
    static RateGameMenu* Menu() { return MenusController::Instance()->GetMeny<RateGameMenu>(); }
    std::shared_ptr<fw::AppData> savedApp_;
    std::vector<std::string> opened_, loaded_;
};

TEST_F(RateTest, ThePromptComesOnTheFifthThenLaterPutsItOffFifteenALowRatingAHundredAGoodOneForGood) {
    Controller();
    auto& rate = RateGameController::Instance();
    EXPECT_EQ(NextPrompt(), 5);
    // Each answer adds to the limit just reached: 5 + 15 = 20, then 20 + 100 = 120, then 120 + 100
    // = 220.
    rate.Later();
    EXPECT_EQ(NextPrompt(), 20);
    rate.Rate(3);
    EXPECT_EQ(NextPrompt(), 120);
    rate.Rate(0);  // rate pressed without a star
    EXPECT_EQ(NextPrompt(), 220);
    EXPECT_TRUE(opened_.empty()) << "no store page under four stars";
    rate.Rate(4);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], "https://store.example/store/apps/details?id=org.quorvel.cornerparty");
    // Zero means that all 400 occasions of the default limit passed without a prompt.
    EXPECT_EQ(NextPrompt(), 0) << "rated: never again";
}

TEST_F(RateTest, CountersSurviveARestart) {
    Controller();
    for (int i = 0; i < 3; ++i) RateGameController::Instance().CheckAfterWin();
    // Called at 3 tries, this raises the limit from 5 to 20: the 15 is added to the limit, not to
    // the tries, which would give 18.
    RateGameController::Instance().Later();
    RateGameController::ResetInstance();
    EXPECT_EQ(RateGameController::Instance().tries(), 3);
    EXPECT_EQ(RateGameController::Instance().needTries(), 20);
    // Read by key name, because renaming a key would lose the counts players already have stored.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RateGameCountTries"), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RateGameNeedCountTries"), 20);
    // Counting goes on from the stored 3, so the prompt comes 17 occasions later, at a total of
    // 20.
    EXPECT_EQ(NextPrompt(), 20);
}

TEST_F(RateTest, OnlyAPlainHttpsStoreAddressMakesAStorePage) {
    struct Case {
        const char* address;
        const char* id;
        const char* url;
    } const cases[] = {
        {"https://store.example", "org.quorvel.cornerparty", "https://store.example/store/apps/details?id=org.quorvel.cornerparty"},
        {"https://store.example/", "a b&c=d", "https://store.example/store/apps/details?id=a%20b%26c%3Dd"},
        {"", "org.quorvel.cornerparty", ""},
        {"http://store.example", "x", ""},
        {"https://store.example/other?x=1", "x", ""},
        {"javascript:alert(1)", "x", ""},
        {"https://user@store.example", "x", ""},
        {"https://store.example", "", ""},
    };
    // An empty url means no store page. The second row shows that a trailing slash is not doubled
    // and that the id is percent-encoded: left raw, its &c=d would read as another query
    // parameter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(RateGameController::BuildStoreUrl(c.address, c.id), c.url);
    }
    // Without a store page the prompt never comes.
    UseStore("");
    Controller();
    // Fifty occasions go well past the fifth, where the prompt would otherwise come.
    EXPECT_EQ(NextPrompt(50), 0);
}

TEST_F(RateTest, StarsFillUpToTheLastTapAndEveryButtonGoesHome) {
    MenusController* c = Controller();
    c->Show<RateGameMenu>();
    Frames(2);
    RateGameMenu* menu = Menu();
    ASSERT_EQ(menu->_starsBtns.size(), 5u);
    auto filled = [menu] {
        int n = 0;
        for (ButtonStar* s : menu->_starsBtns) n += s->_starGO->activeSelf();
        return n;
    };
    EXPECT_EQ(filled(), 0);
    menu->_starsBtns[4]->GetComponent<ui::Button>()->onClick.Invoke();
    EXPECT_EQ(filled(), 5);
    // Index 2 is the third star; tapping it after the fifth must also empty the fourth and fifth.
    menu->_starsBtns[2]->GetComponent<ui::Button>()->onClick.Invoke();
    EXPECT_EQ(filled(), 3);
    EXPECT_EQ(menu->countStars(), 3);
    EXPECT_TRUE(menu->_rateBtn->gameObject()->activeSelf());

    menu->_rateBtn->onClick.Invoke();
    EXPECT_TRUE(opened_.empty());
    // Three stars count as a low rating, so the limit goes from 5 to 105 and no page opens.
    EXPECT_EQ(RateGameController::Instance().needTries(), 105);
    ASSERT_EQ(loaded_.size(), 1u);
    EXPECT_EQ(loaded_[0], "Main");
    for (ui::Button* b : {menu->_laterBtn, menu->_closeBtn}) {
        c->Hide<RateGameMenu>();
        c->Show<RateGameMenu>();
        Frame();
        b->onClick.Invoke();
    }
    // Closing counts the same as "later": 105 + 15 + 15 = 135. With the rate button, that makes
    // three scene loads, one for each button.
    EXPECT_EQ(RateGameController::Instance().needTries(), 135);
    EXPECT_EQ(loaded_.size(), 3u);

    // No store page: the rate button is not offered.
    UseStore("");
    c->Hide<RateGameMenu>();
    // Shown afresh so that the menu decides again whether to offer the button, now without a store
    // address.
    c->Show<RateGameMenu>();
    Frame();
    EXPECT_FALSE(menu->_rateBtn->gameObject()->activeSelf());
}

}  // namespace menus_test
