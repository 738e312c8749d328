// The skin catalogue, ownership, coloured skins and buying.
#include <gtest/gtest.h>

#include "framework/analytics/AnalyticsSink.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/services/save/ServiceSaveData.h"
#include "skins/SkinSaveRecords.h"
#include "skins/SkinsTest.h"

using org::quorvel::framework::services::AnalyticsSink;
using org::quorvel::framework::services::ServiceSaveData;
using skins_test::SkinsTest;
namespace fs = std::filesystem;

namespace {

// The name is moved into s.Name first, and the prefab is then built from s.Name, because the
// moved-from parameter no longer holds it.
SkinData Skin(std::string name, PriceType type, int price, std::vector<ColorSkinData> colors = {}) {
    SkinData s;
    s.Name = std::move(name);
    s.PriceType = type;
    s.PriceValue = price;
    s.Prefab = SkinPrefab(s.Name, std::move(colors), nullptr);
    return s;
}

// Colors stays empty unless the test fills it. The result is a shared pointer because the
// controller keeps the very object it is given, so tests can compare addresses.
std::shared_ptr<ColoredSkinData> Colored(int id, std::string name, std::string skinName = "Buddy", bool readOnly = false) {
    auto c = std::make_shared<ColoredSkinData>();
    c->Id = id;
    c->Name = std::move(name);
    c->SkinName = std::move(skinName);
    c->IsReadOnly = readOnly;
    return c;
}

class SkinsControllerTest : public SkinsTest {
protected:
    // One free coin skin, one priced coin skin and one gem skin cover the main opening cases. The
    // read-only defaults use ids 1 and 2, below the user ids, which start at 101. Init is left to
    // each test so that it can change the catalogue or write save files first.
    void SetUp() override {
        SkinsTest::SetUp();
        catalogue_.Skins.push_back(Skin("Buddy", PriceType::COIN, 0, {{"Body", {0.2f, 0.4f, 0.6f, 1}}, {"Head", engine::Color::white()}}));
        catalogue_.Skins.push_back(Skin("Fox", PriceType::COIN, 100));
        catalogue_.Skins.push_back(Skin("Robot", PriceType::GEM, 5));
        defaults_.Skins.push_back(Colored(1, "Classic", "Buddy", true));
        defaults_.Skins.push_back(Colored(2, "Sunny", "Buddy", true));
    }

    SkinsController& Init() {
        SkinsController& c = SkinsController::Instance();
        // The controller gets the addresses of fixture members. The base TearDown resets it before
        // those members are destroyed, so keep that order.
        c.Init(&catalogue_, &defaults_);
        return c;
    }
    // A second run of the game over the same files.
    SkinsController& Restart() {
        // Only the controller is dropped; the save folder stays, so Init loads what the first run
        // wrote. Tests fetch the instance again afterwards instead of using the reference they
        // held before.
        SkinsController::ResetInstance();
        return Init();
    }
    std::vector<std::pair<std::string, bool>> Ownership() const {
        // Pairs come out in stored order, so comparing the whole list checks the order of the
        // records as well as their flags.
        std::vector<std::pair<std::string, bool>> out;
        for (const auto& r : SkinsController::Instance().SkinsOpenData()) out.emplace_back(r.Name, r.IsOpen);
        return out;
    }
    std::vector<int> UserIds() const {
        std::vector<int> ids;
        for (const auto& s : SkinsController::Instance().UserColoredSkinsData().Skins) ids.push_back(s->Id);
        return ids;
    }

    SkinsData catalogue_;
    ColoredSkinsData defaults_;
};

TEST_F(SkinsControllerTest, FirstStartOpensOnlyFreeCoinSkinsAndPriceTypeTwoAndWritesNothing) {
    catalogue_.Skins.clear();
    struct Case {
        // Types are plain numbers cast to PriceType below, so the table ties the rule to the
        // stored values. A zero price opens a skin only for type 0: {1, 0} stays closed, while {2,
        // 50} opens in spite of its price.
        int type;
        int price;
        bool open;
    } cases[] = {
        {0, 0, true}, {0, 100, false}, {1, 0, false}, {2, 50, true}, {1, 5, false}, {3, 0, false}, {4, 0, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        catalogue_.Skins.push_back(Skin("s" + std::to_string(i), static_cast<PriceType>(cases[i].type), cases[i].price));

    SkinsController& c = Init();
    // This has to be an ASSERT: the loop below indexes by i and would read past the end of a
    // shorter list.
    ASSERT_EQ(c.SkinsOpenData().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("type " + std::to_string(cases[i].type) + " price " + std::to_string(cases[i].price));
        EXPECT_EQ(c.SkinsOpenData()[i].Name, "s" + std::to_string(i));
        EXPECT_EQ(c.SkinsOpenData()[i].IsOpen, cases[i].open);
        EXPECT_EQ(c.IsOpen("s" + std::to_string(i)), cases[i].open);
    }
    EXPECT_FALSE(c.IsOpen("unknown"));
    // Opening skins by rule is not a save. The folder appears only once something is really
    // written, so its absence shows that Init wrote nothing.
    EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(SkinsControllerTest, LoadingAppendsNewCatalogueSkinsAndKeepsEveryExistingRecord) {
    // Saved by an older build: "Fox" was bought, "Gone" has left the catalogue since, "Buddy"
    // somehow locked. None of them changes; the new "Robot" is appended by the opening rule.
    SkinOpenList saved{{"Fox", true}, {"Gone", true}, {"Buddy", false}};
    // The file must be written before Init, since Init is what loads it.
    ASSERT_TRUE(ServiceSaveData::Save(saved, SkinsController::FILENAME_OPEN));
    catalogue_.Skins.push_back(Skin("Pup", PriceType::COIN, 0));

    Init();
    using Rows = std::vector<std::pair<std::string, bool>>;
    // Saved rows keep their order, and catalogue skins without a record follow in catalogue order.
    // Robot costs 5 gems and is added closed; Pup costs 0 coins and is added open. Buddy is free
    // too, but its saved record wins and it stays closed. Three saved rows plus two new ones give
    // the 5 in the log.
    EXPECT_EQ(Ownership(), (Rows{{"Fox", true}, {"Gone", true}, {"Buddy", false}, {"Robot", false}, {"Pup", true}}));
    EXPECT_TRUE(LineLogged("SkinsController.Load: count loaded skinsOpenData = 5"));
    // No coloured skins were saved, so the load must not report a count for them.
    EXPECT_FALSE(LineLogged("count loaded userColoredSkinsData"));
}

TEST_F(SkinsControllerTest, LookupsFindExactNamesAndIdsAndLogMisses) {
    SkinsController& c = Init();
    ASSERT_NE(c.GetSkinData("Fox"), nullptr);
    EXPECT_EQ(c.GetSkinData("Fox")->PriceValue, 100);
    // Check this before the misses below, because errors_ keeps everything logged since SetUp.
    EXPECT_TRUE(errors_.empty());

    EXPECT_EQ(c.GetSkinData("fox"), nullptr);
    EXPECT_TRUE(ErrorLogged("SkinsController.GetSkinData: not find skinData = fox"));
    EXPECT_EQ(c.GetColoredSkinData(77), nullptr);
    EXPECT_TRUE(ErrorLogged("SkinsController.GetColoredSkinData: not find skin data = 77"));

    // Defaults are searched first, so a user skin that claims a default's id is shadowed.
    c.SaveUserSkin(Colored(2, "impostor"));
    // Both sides are pointers, so this proves that the default object itself is returned;
    // comparing ids could not tell it from the impostor.
    EXPECT_EQ(c.GetColoredSkinData(2), defaults_.Skins[1]);
}

TEST_F(SkinsControllerTest, CreateColoredSkinDataCopiesTheBaseSkinsSlots) {
    SkinsController& c = Init();
    // The result starts with id 0 and no name, and its image name follows the id, hence
    // skin_0.png. A user id has to be fetched separately from GetFreeUserSkinId.
    auto skin = SkinsController::CreateColoredSkinData(*c.GetSkinData("Buddy"));
    EXPECT_EQ(skin->Id, 0);
    EXPECT_EQ(skin->Name, "");
    EXPECT_EQ(skin->SkinName, "Buddy");
    EXPECT_FALSE(skin->IsReadOnly);
    ASSERT_EQ(skin->Colors.size(), 2u);
    EXPECT_EQ(skin->Colors[0].Name, "Body");
    EXPECT_EQ(skin->Colors[0].Color, engine::Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(skin->Colors[1].Name, "Head");
    EXPECT_EQ(skin->ImageFilename(), "skin_0.png");
}

TEST_F(SkinsControllerTest, FreeIdsReuseTheLowestGapAndSkipDefaultIds) {
    // A default id inside the user range must be stepped over. The first save gets 101, and the
    // second gets 103 because 102 belongs to this default.
    defaults_.Skins.push_back(Colored(102, "Authored above 100", "Buddy", true));
    SkinsController& c = Init();
    EXPECT_EQ(c.GetFreeUserSkinId(), 101);

    // Asking for an id reserves nothing: the call above already returned 101 and the first turn
    // gets 101 again. Only saving takes the id, so it is asked for anew on each turn.
    for (const char* name : {"first", "second"}) {
        auto s = Colored(c.GetFreeUserSkinId(), name);
        c.SaveUserSkin(s);
    }
    EXPECT_EQ(UserIds(), (std::vector<int>{101, 103}));

    c.RemoveColoredSkin(101);
    EXPECT_EQ(UserIds(), (std::vector<int>{103}));
    EXPECT_EQ(c.GetFreeUserSkinId(), 101);
    c.SaveUserSkin(Colored(c.GetFreeUserSkinId(), "third"));
    // The reused id goes to the end of the list, which is therefore in order of saving and not
    // sorted by id. With 101, 102 and 103 taken, the next free id is 104.
    EXPECT_EQ(UserIds(), (std::vector<int>{103, 101}));
    EXPECT_EQ(c.GetFreeUserSkinId(), 104);
}

TEST_F(SkinsControllerTest, FreeIdFallsBackToTheFirstUserIdWhenEveryIdIsTaken) {
    SkinsController& c = Init();
    // Filling the list directly avoids a SaveUserSkin call, and its file write, for each id in the
    // range.
    auto& skins = const_cast<ColoredSkinsData&>(c.UserColoredSkinsData()).Skins;
    for (int id = SkinsController::START_USER_SKIN_ID; id <= SkinsController::LAST_USER_SKIN_ID; ++id)
        skins.push_back(Colored(id, "x"));
    // With the range full, the first id comes back although it is in use. Saving under it would
    // replace that skin, as the next test shows for an existing id.
    EXPECT_EQ(c.GetFreeUserSkinId(), 101);
}

TEST_F(SkinsControllerTest, SavingAnExistingIdReplacesInPlaceWithTheGivenObject) {
    SkinsController& c = Init();
    c.SaveUserSkin(Colored(101, "a"));
    c.SaveUserSkin(Colored(102, "b"));
    c.SaveUserSkin(Colored(103, "c"));

    auto edited = Colored(102, "b edited");
    c.SaveUserSkin(edited);
    EXPECT_EQ(UserIds(), (std::vector<int>{101, 102, 103}));
    // Pointer equality: the list holds the caller's object and not a copy, so later changes to
    // that object show in the list too.
    EXPECT_EQ(c.UserColoredSkinsData().Skins[1], edited);
    EXPECT_EQ(c.GetColoredSkinData(102)->Name, "b edited");

    // The checks above only see memory. Loading again proves that the replacement and the order
    // also reached the file.
    Restart();
    EXPECT_EQ(UserIds(), (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(SkinsController::Instance().GetColoredSkinData(102)->Name, "b edited");
    EXPECT_TRUE(LineLogged("SkinsController.Load: count loaded userColoredSkinsData = 3"));
}

TEST_F(SkinsControllerTest, RemovingLeavesDefaultSkinsAndLogsUnknownIds) {
    SkinsController& c = Init();
    c.SaveUserSkin(Colored(101, "mine"));

    // Id 1 belongs to a read-only default, so neither the defaults nor the user list may change.
    c.RemoveColoredSkin(1);
    EXPECT_NE(c.GetColoredSkinData(1), nullptr);
    EXPECT_EQ(defaults_.Skins.size(), 2u);
    EXPECT_EQ(UserIds(), (std::vector<int>{101}));

    c.RemoveColoredSkin(555);
    EXPECT_TRUE(ErrorLogged("SkinsController.RemoveColoredSkin: not find skin with id = 555"));

    c.RemoveColoredSkin(101);
    EXPECT_TRUE(UserIds().empty());
    // Shows that the removal was saved; a change made only in memory would bring skin 101 back
    // here.
    Restart();
    EXPECT_TRUE(UserIds().empty());
}

// Adds coin and gem balances to the skin fixture so that BuySkin has something to charge. The
// resources are registered before a test sets their values, and each test still calls Init itself.
class SkinsBuyTest : public SkinsControllerTest {
protected:
    void SetUp() override {
        SkinsControllerTest::SetUp();
        resources_.Resources = {{"coin", "", nullptr, 0}, {"gem", "", nullptr, 0}};
        UserDataController::Instance().Init(nullptr, nullptr, &resources_);
        AnalyticsSink::Instance().Flush();  // earlier tests' events go to their own folders
    }
    std::string Analytics() {
        // Events may still be waiting in the sink, so they are flushed before the file is read.
        // The text covers the whole test so far, and callers cut off what they have already seen.
        AnalyticsSink::Instance().Flush();
        return skins_test::ReadText(PathOf(std::string(AnalyticsSink::FILENAME)));
    }
    ResourcesConfigData resources_;
};

TEST_F(SkinsBuyTest, PaysWithTheRightResourceOnlyWhenTheBalanceCoversThePrice) {
    // Each row gives the balances before and after. Seven gems less a price of 5 leave 2, while 99
    // coins against a price of 100 fail even with 1000 gems at hand. A failed purchase must leave
    // both balances as they were. A null event means that no purchase event may be written.
    struct Case {
        const char* what;
        PriceType type;
        int price, coins, gems;
        bool bought;
        int coinsAfter, gemsAfter;
        const char* event;
    } cases[] = {
        {"coins, exactly enough", PriceType::COIN, 100, 100, 0, true, 0, 0, "st_buy_skin_coins"},
        {"coins, one short", PriceType::COIN, 100, 99, 1000, false, 99, 1000, nullptr},
        {"gems, rich in coins only", PriceType::GEM, 5, 1000, 4, false, 1000, 4, nullptr},
        {"gems, enough", PriceType::GEM, 5, 0, 7, true, 0, 2, "st_buy_skin_gems"},
        {"coins and gems pays gems", PriceType::COIN_GEMS, 3, 0, 3, true, 0, 0, "st_buy_skin_"},
        {"reward ad pays gems", PriceType::REWARD_AD, 2, 50, 1, false, 50, 1, nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        catalogue_.Skins = {Skin("Target", k.type, k.price)};
        SkinsController::ResetInstance();
        // Resetting the controller clears only memory. Without this, a Target bought in an earlier
        // row would load as already open, and the file check below would find the old file.
        fs::remove(PathOf("SkinsOpenData"));
        SkinsController& c = Init();
        UserDataController& user = UserDataController::Instance();
        user.SetResource("coin", k.coins);
        user.SetResource("gem", k.gems);
        // All rows share one analytics file that grows, so its earlier length marks where this
        // row's events begin.
        const std::string before = Analytics();

        // Counters rather than flags, so a callback that runs twice fails the test, as does
        // running both.
        int completed = 0, failed = 0;
        c.BuySkin("Target", [&] { ++completed; }, [&] { ++failed; });
        EXPECT_EQ(completed, k.bought ? 1 : 0);
        EXPECT_EQ(failed, k.bought ? 0 : 1);
        EXPECT_EQ(c.IsOpen("Target"), k.bought);
        EXPECT_EQ(user.GetResourceValue("coin"), k.coinsAfter);
        EXPECT_EQ(user.GetResourceValue("gem"), k.gemsAfter);
        EXPECT_EQ(Exists("SkinsOpenData"), k.bought);
        const std::string added = Analytics().substr(before.size());
        if (k.event) {
            EXPECT_NE(added.find(k.event), std::string::npos) << added;
            EXPECT_NE(added.find("Target"), std::string::npos) << added;
        } else {
            EXPECT_EQ(added.find("buy_skin"), std::string::npos) << added;
        }
    }
}

TEST_F(SkinsBuyTest, CallbacksMayBeAbsentAndUnknownSkinsCallNeither) {
    SkinsController& c = Init();
    UserDataController::Instance().SetResource("coin", 100);
    // Fox costs exactly the 100 coins just given and takes the success path. Robot needs 5 gems,
    // which were never given, and takes the failure path. Neither path may call an empty callback.
    c.BuySkin("Fox", nullptr, nullptr);
    EXPECT_TRUE(c.IsOpen("Fox"));
    c.BuySkin("Robot", nullptr, nullptr);
    EXPECT_FALSE(c.IsOpen("Robot"));

    int calls = 0;
    // Both callbacks share one counter, so zero rules out success and failure alike. An unknown
    // name is only logged.
    c.BuySkin("Nobody", [&] { ++calls; }, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ErrorLogged("SkinsController.BuySkin: skinData is null for name = Nobody"));
}

TEST_F(SkinsControllerTest, UnlockingOpensForGoodAndUnknownNamesWriteNothing) {
    SkinsController& c = Init();
    c.UnlockSkin("Nobody");
    EXPECT_FALSE(fs::exists(Folder()));

    c.UnlockSkin("Robot");
    EXPECT_TRUE(c.IsOpen("Robot"));
    // One unlock also leaves the coloured skins on disk, in two files, although none was saved in
    // this test.
    for (const char* file : {"SkinsData", "SkinsData.json", "SkinsOpenData"}) EXPECT_TRUE(Exists(file)) << file;

    Restart();
    EXPECT_TRUE(SkinsController::Instance().IsOpen("Robot"));
    EXPECT_FALSE(SkinsController::Instance().IsOpen("Fox"));
}

TEST_F(SkinsControllerTest, ColoursAreStoredAsTruncatedBytesInTheJsonLayout) {
    SkinsController& c = Init();
    auto skin = Colored(101, "Grey \"Ghost\"", "Fox");
    // Components are multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and is stored as 127,
    // 0.999 gives 254.7 and is stored as 254, and 0.2 gives 51.
    skin->Colors = {{"Body", {0.5f, 0.5f, 0.5f, 1.0f}}, {"Ears", {1.0f, 0.0f, 0.999f, 0.2f}}};
    c.SaveUserSkin(skin);
    c.SaveUserSkin(Colored(102, "Empty", "Robot"));

    // The text is compared exactly, so key order, four-space indents, escaped quotes, the one-line
    // empty list and the missing final newline are all part of the format. IsReadOnly is not
    // written, and a loaded user skin comes back with it false.
    const std::string expected = R"({
    "Skins": [
        {
            "Id": 101,
            "Name": "Grey \"Ghost\"",
            "SkinName": "Fox",
            "Colors": [
                {
                    "Name": "Body",
                    "R": 127,
                    "G": 127,
                    "B": 127,
                    "A": 255
                },
                {
                    "Name": "Ears",
                    "R": 255,
                    "G": 0,
                    "B": 254,
                    "A": 51
                }
            ]
        },
        {
            "Id": 102,
            "Name": "Empty",
            "SkinName": "Robot",
            "Colors": []
        }
    ]
})";
    EXPECT_EQ(skins_test::ReadText(PathOf("SkinsData.json")), expected);

    Restart();
    auto loaded = SkinsController::Instance().GetColoredSkinData(101);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->IsReadOnly);
    ASSERT_EQ(loaded->Colors.size(), 2u);
    // Cutting loses a little: 0.5 returns as 127/255, about 0.498. Full alpha returns exactly,
    // since 255/255 is 1.
    EXPECT_NEAR(loaded->Colors[0].Color.r, 127 / 255.0, 1e-6);
    EXPECT_NEAR(loaded->Colors[0].Color.r, 0.498, 1e-3);
    EXPECT_FLOAT_EQ(loaded->Colors[0].Color.a, 1.0f);
    EXPECT_NEAR(loaded->Colors[1].Color.a, 51 / 255.0, 1e-6);
}

TEST(SkinColourBytes, TruncateTowardZeroAndStayInRangeForOddInput) {
    struct Case {
        float in;
        // Values are not clamped to a byte: 2.0 gives 510, and -0.01 gives -2.55, cut to -2. The
        // range that holds is that of a 32-bit int. In C++ a plain cast of NaN or 1e30 to int is
        // undefined, so the last two rows pin down the chosen results.
        int out;
    } cases[] = {{0.0f, 0}, {1.0f, 255}, {0.5f, 127}, {0.2f, 51}, {0.9999f, 254}, {-0.003f, 0}, {-0.01f, -2}, {2.0f, 510},
                 {std::numeric_limits<float>::quiet_NaN(), 0}, {1e30f, std::numeric_limits<std::int32_t>::max()}};
    for (const auto& k : cases) EXPECT_EQ(SavedColorComponent(k.in), k.out) << k.in;
}

}  // namespace
