// The player record controller: defaults, saving before listeners hear, deletion and reloads.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "StorageTest.h"
#include "framework/progress/Constants.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserDataController.h"

using org::quorvel::framework::services::ServiceSaveData;
using storage_test::ReadAll;
using storage_test::StorageTest;
using storage_test::WriteAll;
namespace fs = std::filesystem;

class UserDataControllerTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // "coin" is listed twice, with 100 and 7, to show which entry supplies the default.
        // "useBots" is left out, so it has none.
        catalogue_.Resources = {{"coin", "", nullptr, 100}, {"player2", "", nullptr, 2}, {"coin", "", nullptr, 7}};
        Start();
    }
    void TearDown() override {
        // The controller was given a pointer to catalogue_, a member of this fixture, so it must
        // go before the fixture does.
        UserDataController::ResetInstance();
        StorageTest::TearDown();
    }
    // A fresh controller, as at the next start of the game.
    UserDataController& Start() {
        // Dropping the instance discards everything held in memory; Init then reads User.dat
        // again, so only saved values survive.
        UserDataController::ResetInstance();
        UserDataController::Instance().Init(nullptr, nullptr, &catalogue_);
        return UserDataController::Instance();
    }
    UserDataController& C() { return UserDataController::Instance(); }
    // Reads the file apart from the controller. The result is null when there is no file.
    std::unique_ptr<UserData> OnDisk() { return ServiceSaveData::Load<UserData>("User.dat"); }
    static int ValueIn(const UserData& u, std::string_view id) {
        for (const auto& r : u.Resources) {
            if (r.Id == id) return r.Value;
        }
        // Marks an absent id. The number is used nowhere else in these tests, whereas 0 or -1
        // could be real values.
        return -12345;
    }

    ResourcesConfigData catalogue_;
};

TEST_F(UserDataControllerTest, UnknownIdsReadTheirDefaultAndAreStoredAtTheNextSave) {
    EXPECT_EQ(C().GetResourceValue("coin"), 100);  // the first catalogue entry wins
    EXPECT_EQ(C().GetResourceValue("player2"), 2);
    EXPECT_EQ(C().GetResourceValue("mystery"), 0);
    EXPECT_FALSE(ServiceSaveData::IsExists("User.dat"));  // reading alone saves nothing

    // Saving "gem" also writes the ids that were read before it, with the defaults they returned:
    // 2 for "player2" and 0 for "mystery".
    C().SetResource("gem", 1);
    auto disk = OnDisk();
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(ValueIn(*disk, "player2"), 2);
    EXPECT_EQ(ValueIn(*disk, "mystery"), 0);
}

TEST_F(UserDataControllerTest, EveryChangeIsSavedBeforeTheEvent) {
    // The cases run in order on one controller: "coin" is set to 30, then changed by -50 to -20,
    // so balances may go below zero. A bool is stored as 1. Deleting announces the default, 2, not
    // the removed value.
    struct Case {
        const char* what;
        std::function<void(UserDataController&)> change;
        const char* id;
        int expected;
    } const cases[] = {
        {"set", [](UserDataController& c) { c.SetResource("coin", 30); }, "coin", 30},
        {"change below zero", [](UserDataController& c) { c.ChangeResource("coin", -50); }, "coin", -20},
        {"set true", [](UserDataController& c) { c.SetResource("useBots", true); }, "useBots", 1},
        {"delete", [](UserDataController& c) { c.DeleteResource("player2"); }, "player2", 2},
    };
    // Gives the delete case a stored 9 that differs from the default of 2.
    C().SetResource("player2", 9);
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, int>> heard;
        int onDiskWhenHeard = -1;
        engine::Event<std::string_view, int, engine::Transform*>::Listener listener(
            [&](std::string_view id, int value, engine::Transform*) {
                heard.emplace_back(std::string(id), value);
                // The file is read while the event is being delivered. If saving came after the
                // event, the old value would still be on disk here.
                auto disk = OnDisk();
                onDiskWhenHeard = disk ? ValueIn(*disk, id) : -1;
            });
        C().OnUserUpdate.Add(listener);
        c.change(C());
        // The listener refers to locals of this pass, so it must be removed before they go out of
        // scope.
        C().OnUserUpdate.Remove(listener);

        ASSERT_EQ(heard.size(), 1u) << c.what;
        EXPECT_EQ(heard[0].first, c.id) << c.what;
        EXPECT_EQ(heard[0].second, c.expected) << c.what;
        EXPECT_EQ(C().GetResourceValue(c.id), c.expected) << c.what;
        // After a delete the file holds no entry at all, while the event and GetResourceValue give
        // the default.
        if (std::string(c.what) == "delete") EXPECT_EQ(onDiskWhenHeard, -12345) << "deleted entry saved before the event";
        else EXPECT_EQ(onDiskWhenHeard, c.expected) << c.what;
    }
}

TEST_F(UserDataControllerTest, BalancesSaturateAtTheirLimitsOnScreenAndOnDisk) {
    constexpr int MAX = std::numeric_limits<std::int32_t>::max(), MIN = std::numeric_limits<std::int32_t>::min();
    // A sum outside the 32-bit range stops at the nearer limit: 2000000000 + 2000000000 would be
    // 4000000000 and becomes 2147483647. Sums that fit are exact, even from the extremes: the
    // largest plus the smallest value is -1.
    struct Case {
        int start, delta, expected;
    } const cases[] = {
        {MAX - 5, 10, MAX}, {MAX, 1, MAX}, {2000000000, 2000000000, MAX}, {MIN + 5, -10, MIN},
        {-2000000000, -2000000000, MIN}, {MAX, MIN, -1}, {MAX, -5, MAX - 5}, {40, -50, -10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.delta));
        // The start value is set before the listener is added, so heard can come only from the
        // change.
        C().SetResource("coin", c.start);
        int heard = 0;
        engine::Event<std::string_view, int, engine::Transform*>::Listener listener(
            [&](std::string_view, int value, engine::Transform*) { heard = value; });
        C().OnUserUpdate.Add(listener);
        C().ChangeResource("coin", c.delta);
        C().OnUserUpdate.Remove(listener);
        EXPECT_EQ(C().GetResourceValue("coin"), c.expected);
        EXPECT_EQ(heard, c.expected);
        auto disk = OnDisk();
        ASSERT_NE(disk, nullptr);
        EXPECT_EQ(ValueIn(*disk, "coin"), c.expected);
    }
}

TEST_F(UserDataControllerTest, DeleteWithoutListenersLeavesTheEntryOut) {
    C().SetResource("player2", 9);
    C().DeleteResource("player2");
    // The list is checked before the value is read, since asking for a missing id makes its
    // default part of the next save.
    for (const auto& r : C().GetUserData().Resources) EXPECT_NE(r.Id, "player2");
    EXPECT_EQ(C().GetResourceValue("player2"), 2);
    C().DeleteResource("never");  // absent: saved as is
}

TEST_F(UserDataControllerTest, ChangeCarriesItsSourceAndAnUnsavedSetStillNotifies) {
    // An invented address that is only compared and never dereferenced here.
    engine::Transform* source = reinterpret_cast<engine::Transform*>(0x1000);
    engine::Transform* heardFrom = nullptr;
    int events = 0;
    C().OnUserUpdate.Add([&](std::string_view, int, engine::Transform* from) {
        heardFrom = from;
        ++events;
    });
    C().ChangeResource("coin", 5, source);
    EXPECT_EQ(heardFrom, source);
    // With the earlier save removed, any file found below could come only from the next call,
    // whose last argument turns saving off.
    ServiceSaveData::RemoveFile("User.dat");
    C().SetResource("coin", 1, false);
    EXPECT_EQ(events, 2);
    // The second event came without a source, so null replaced the pointer heard before.
    EXPECT_EQ(heardFrom, nullptr);
    EXPECT_FALSE(ServiceSaveData::IsExists("User.dat"));
}

TEST_F(UserDataControllerTest, SeatsAndModes) {
    EXPECT_FALSE(C().IsUseBots());  // the catalogue gives "useBots" no default
    C().SetResource(Constants::RES_USE_BOTS, true);
    EXPECT_TRUE(C().IsUseBots());
    EXPECT_FALSE(C().SinglePlayerGame());
    C().SetResource(Constants::RES_SINGLE_PLAYER, 1);
    EXPECT_TRUE(C().SinglePlayerGame());
    // Only the value 1 means a single-player game; 2 does not count, although it is not zero.
    C().SetResource(Constants::RES_SINGLE_PLAYER, 2);
    EXPECT_FALSE(C().SinglePlayerGame());
    // The requirement is the same at level 1 and level 17.
    EXPECT_EQ(C().GetXpForLevel(1), 30);
    EXPECT_EQ(C().GetXpForLevel(17), 30);
}

TEST_F(UserDataControllerTest, AReloadedRecordKeepsItsOrder) {
    const char* ids[] = {"xp", "coin", "player4", "gem", "level"};
    // The ids are not in alphabetical order, so sorting would be noticed. No value is read before
    // the restart, so no defaults join the five entries.
    for (int k = 0; k < 5; ++k) C().SetResource(ids[k], k * 10);
    Start();
    const auto& resources = C().GetUserData().Resources;
    ASSERT_EQ(resources.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(resources[k].Id, ids[k]);
        EXPECT_EQ(resources[k].Value, k * 10);
    }
    EXPECT_EQ(C().GetResourceValue("coin"), 10);
}

TEST_F(UserDataControllerTest, ADamagedRecordStartsFreshAndKeepsTheOldBytes) {
    C().SetResource("coin", 500);
    std::vector<std::uint8_t> bytes = ReadAll(PathOf("User.dat"));
    // Cutting three bytes off a real save leaves an incomplete record, and these shortened bytes
    // are what the .damaged copy must hold.
    bytes.resize(bytes.size() - 3);
    WriteAll(PathOf("User.dat"), bytes);

    Start();
    EXPECT_TRUE(ErrorLogged("User.dat"));
    EXPECT_EQ(C().GetResourceValue("coin"), 100);
    // The balance restarts from the default of 100, so the new file holds 101. Saving it must not
    // touch the copy kept aside.
    C().ChangeResource("coin", 1);
    EXPECT_EQ(ReadAll(PathOf("User.dat.damaged")), bytes);
    EXPECT_EQ(ValueIn(*OnDisk(), "coin"), 101);
}

TEST_F(UserDataControllerTest, AMissingRecordIsNoError) {
    // SetUp has already run Init without a file: the result is an empty record with nothing
    // logged.
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(C().GetUserData().Resources.empty());
    EXPECT_EQ(C().GetUserData().Name, "");
}

TEST_F(UserDataControllerTest, SpritesComeFromTheCatalogue) {
    EXPECT_EQ(C().GetResourceSprite("coin"), nullptr);  // listed, no image loaded: no error
    EXPECT_TRUE(errors_.empty());
    // "gold" is not in the catalogue, so besides the null result an error names it.
    EXPECT_EQ(C().GetResourceSprite("gold"), nullptr);
    EXPECT_TRUE(ErrorLogged("UserData.GetResourceSprite: not sprite for resource gold"));
}

TEST_F(UserDataControllerTest, UseBeforeInitNeverReplacesTheFile) {
    C().SetResource("coin", 42);
    std::vector<std::uint8_t> saved = ReadAll(PathOf("User.dat"));
    UserDataController::ResetInstance();
    // This instance never had Init and so never read the file. Saving from it would replace the
    // stored 42 with a nearly empty record; it logs an error instead and leaves the file alone.
    UserDataController::Instance().SetResource("coin", 1);
    EXPECT_TRUE(ErrorLogged("before Init"));
    EXPECT_EQ(ReadAll(PathOf("User.dat")), saved);
}

TEST_F(UserDataControllerTest, ThePackagedCatalogueGivesStartValuesAndSeatSkins) {
    auto packaged = ResourcesConfigData::LoadDefault();
    ASSERT_NE(packaged, nullptr);
    UserDataController::ResetInstance();
    UserDataController::Instance().Init(nullptr, nullptr, packaged.get());
    const std::string_view seats[] = {Constants::PLAYER_1, Constants::PLAYER_2, Constants::PLAYER_3, Constants::PLAYER_4};
    // Each seat starts with its own number, 1 to 4. The seats array must have at least
    // MAX_PLAYERS_COUNT entries for this loop.
    for (int k = 0; k < Constants::MAX_PLAYERS_COUNT; ++k) EXPECT_EQ(C().GetResourceValue(seats[k]), k + 1);
    EXPECT_GT(C().GetResourceValue(Constants::RES_COIN), 0);
    EXPECT_GE(C().GetResourceValue(Constants::RES_GEM), 0);
    EXPECT_FALSE(C().IsUseBots());
    C().SetResource("player3", 12);
    // The 12 is dropped and the packaged default for the third seat, 3, applies again.
    C().DeleteResource("player3");
    EXPECT_EQ(C().GetResourceValue("player3"), 3);
    // packaged is destroyed when this test body ends, before TearDown runs, so the controller that
    // points to it is dropped here.
    UserDataController::ResetInstance();
}
