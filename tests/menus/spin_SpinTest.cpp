// The daily wheel: the day's spin count through the wall clock, the turn and its snap, the
// segments and the pointer's ticks, the prize paid into the save, and the spin button's free and
// video-paid spins.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/time/WallClock.h"
#include "main_MenuSceneFixture.h"
#include "menus/main/MainMenu.h"
#include "menus/spin/ButtonOpenSpinMenu.h"
#include "menus/spin/ButtonSpin.h"
#include "menus/spin/Pie.h"
#include "menus/spin/Spin.h"
#include "menus/spin/SpinArrow.h"
#include "menus/spin/SpinConfig.h"
#include "menus/spin/SpinController.h"
#include "menus/spin/SpinMenu.h"
#include "menus/spin/SpinTurn.h"
#include "support/FakeRewardAds.h"

namespace menus_test {

using org::quorvel::framework::CivilDate;
using org::quorvel::framework::WallClock;
using test_support::FakeRewardAds;

// The tests cover the daily wheel from its date arithmetic up to the opened menu. The day tests
// swap the clock for a value they hold and rebuild the SpinController singleton over the kept
// PlayerPrefs, which stands for a new run of the game. The wheel tests tap their way from the main
// menu, step frames until the wheel stops and then read balances, labels and buttons. The
// singleton is shared state, so both fixtures reset it before and after each test.
TEST(WallClockTest, DatesReadAndWriteOnlyTheDayMonthYearPattern) {
    EXPECT_EQ((CivilDate{2024, 3, 7}.Format()), "07.03.2024");
    // The pattern has a fixed width and must also name a real day: 29.02 passes in the leap year
    // 2024 and fails in 2023, and 31.04 fails because April has 30 days. A trailing space is
    // refused, not trimmed.
    struct Case {
        const char* text;
        bool valid;
    } const cases[] = {{"07.03.2024", true}, {"29.02.2024", true}, {"29.02.2023", false}, {"31.04.2025", false},
                       {"7.3.2024", false},  {"07/03/2024", false}, {"00.01.2024", false}, {"07.13.2024", false},
                       {"", false},          {"07.03.2024 ", false}, {"ab.cd.efgh", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = CivilDate::Parse(c.text);
        EXPECT_EQ(parsed.has_value(), c.valid);
        if (parsed) {
            EXPECT_EQ(parsed->Format(), c.text);
        }
    }
    // Going to a date and back must give the same number. The negative values matter most, because
    // a division that rounds toward zero would put days before the epoch on the wrong date.
    for (std::int64_t day : {-800000, -1, 0, 59, 10957, 20000, 2932896}) {
        SCOPED_TRACE(day);
        EXPECT_EQ(CivilDate::FromDaysSinceEpoch(day).DaysSinceEpoch(), day);
    }
    EXPECT_EQ((CivilDate{2024, 1, 1}.AddDays(-1)), (CivilDate{2023, 12, 31}));
}

// A clock the test sets: a UTC moment and the zone's offset.
class SpinDayTest : public storage_test::StorageTest {
protected:
    // No controller is created here, so the first Instance() call in a test body meets the clock
    // and the store as that test has set them.
    void SetUp() override {
        StorageTest::SetUp();
        SpinController::ResetInstance();
        // The source reads reading_ at each call, so At() moves the clock without installing
        // anything again.
        WallClock::SetSource([this] { return reading_; });
        At(CivilDate{2025, 6, 10}, 12 * 3600);
    }
    void TearDown() override {
        // The source captures this fixture, which is destroyed after the test, so it must not stay
        // installed.
        WallClock::SetSource(nullptr);
        SpinController::ResetInstance();
        StorageTest::TearDown();
    }
    // The day and seconds are local time, and the offset is taken off to get UTC. 11 June 01:00 at
    // +3 h gives 3600 - 10800 = -7200, which is 22:00 UTC on 10 June.
    void At(CivilDate day, int secondsIntoDay, int utcOffset = 0) {
        reading_ = {day.DaysSinceEpoch() * 86400 + secondsIntoDay - utcOffset, utcOffset};
    }
    // A new run of the game.
    static SpinController& Restart() {
        // Only the object goes; PlayerPrefs keep their values, so the new instance knows just what
        // was stored. Don't use a reference taken before this call.
        SpinController::ResetInstance();
        return SpinController::Instance();
    }
    static std::string DateKey() { return engine::PlayerPrefs::GetString("SpinDateKey"); }
    WallClock::Reading reading_;
};

TEST_F(SpinDayTest, FirstRunGivesFiveWithTheFreeOneAndStoresToday) {
    SpinController& spins = SpinController::Instance();
    EXPECT_EQ(spins.CountAvailableSpins(), 5);
    EXPECT_TRUE(spins.IsFreeSpin());
    EXPECT_EQ(DateKey(), "10.06.2025");
    // The default of -1 tells a key that was never written from a stored zero.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SpinCountKey", -1), 5);
}

TEST_F(SpinDayTest, SpinsLeftSurviveARestartOnTheSameDayAndComeBackTheNextDay) {
    SpinController& spins = SpinController::Instance();
    int refreshes = 0;
    spins.OnRefresh.Add([&refreshes] { ++refreshes; });
    spins.DecreaseCountAvailableSpins();
    spins.DecreaseCountAvailableSpins();
    // One refresh for each spin used; listeners such as the menu labels depend on it.
    EXPECT_EQ(refreshes, 2);
    EXPECT_FALSE(spins.IsFreeSpin());
    // 23:59 is still the same day, so 5 - 2 = 3 spins remain. The refill two steps down comes at
    // 00:01, about half a day after the first run, so it follows the date and not 24 elapsed
    // hours.
    At(CivilDate{2025, 6, 10}, 23 * 3600 + 59 * 60);
    EXPECT_EQ(Restart().CountAvailableSpins(), 3);
    At(CivilDate{2025, 6, 11}, 60);
    EXPECT_EQ(Restart().CountAvailableSpins(), 5);
    EXPECT_EQ(DateKey(), "11.06.2025");
}

TEST_F(SpinDayTest, AClockSetBackHandsOutNothingAndZonesCountLocalDays) {
    SpinController::Instance();
    for (int i = 0; i < 5; ++i) SpinController::Instance().DecreaseCountAvailableSpins();
    // The rows run on one store, so their order matters. An earlier date must neither refill nor
    // overwrite the stored day; if it did, returning to 10 June in the fourth row would look like
    // a new day and pay out again. The last row is 22:00 UTC on 10 June but already 11 June
    // locally, so it refills.
    struct Case {
        const char* name;
        CivilDate day;
        int seconds, offset, spins;
        const char* key;
    } const cases[] = {
        {"clock a day back", {2025, 6, 9}, 12 * 3600, 0, 0, "10.06.2025"},
        {"clock a year back", {2024, 6, 10}, 12 * 3600, 0, 0, "10.06.2025"},
        {"flown west, still the same local day", {2025, 6, 10}, 6 * 3600, -5 * 3600, 0, "10.06.2025"},
        {"back at the right time", {2025, 6, 10}, 18 * 3600, 0, 0, "10.06.2025"},
        {"flown east past local midnight", {2025, 6, 11}, 1 * 3600, 3 * 3600, 5, "11.06.2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        At(c.day, c.seconds, c.offset);
        EXPECT_EQ(Restart().CountAvailableSpins(), c.spins);
        EXPECT_EQ(DateKey(), c.key);
    }
}

TEST_F(SpinDayTest, ADamagedStoreIsLoggedAndGivesNoExtraSpins) {
    // An unreadable date keeps the stored count and is replaced by today. A count above the range
    // becomes 4 and not 5, because a full five would bring the free spin back; one below the range
    // becomes 0.
    struct Case {
        const char* date;
        int storedCount, spins;
        const char* error;
    } const cases[] = {
        {"2025-06-10", 2, 2, "damaged SpinDateKey '2025-06-10'"},
        {"31.02.2025", 0, 0, "damaged SpinDateKey"},
        {"10.06.2025", 9, 4, "stored count 9 is out of 0..5"},
        {"10.06.2025", -3, 0, "stored count -3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        // Without this a message from the row before could satisfy the check.
        errors_.clear();
        engine::PlayerPrefs::SetString("SpinDateKey", c.date);
        engine::PlayerPrefs::SetInt("SpinCountKey", c.storedCount);
        EXPECT_EQ(Restart().CountAvailableSpins(), c.spins);
        EXPECT_TRUE(ErrorLogged(c.error));
        EXPECT_EQ(DateKey(), "10.06.2025") << "counted from today";
    }
    errors_.clear();
    // The date key still holds today from the last row, so this zero is a valid stored count and
    // no refill hides the refusal below.
    engine::PlayerPrefs::SetInt("SpinCountKey", 0);
    SpinController& spins = Restart();
    spins.DecreaseCountAvailableSpins();
    EXPECT_EQ(spins.CountAvailableSpins(), 0);
    EXPECT_TRUE(ErrorLogged("no spin left"));
}

TEST(SpinTurnTest, AStoppedWheelSnapsToTheMiddleOfItsSegment) {
    // The angle is first wrapped into one turn, then moved to the middle of its segment. With 8
    // segments of 45 degrees, 460 wraps to 100, which lies in segment 2, and 2 x 45 + 22.5 =
    // 112.5; -10 wraps to 350 and gives 7 x 45 + 22.5 = 337.5. With 7 segments the size is the
    // whole number 51, so 100 gives 51 + 25.5 = 76.5.
    struct Case {
        float angle;
        int segments;
        float target;
    } const cases[] = {{100, 8, 112.5f}, {0, 8, 22.5f}, {359.9f, 8, 337.5f}, {460, 8, 112.5f},
                       {-10, 8, 337.5f}, {100, 3, 60}, {100, 7, 76.5f}};  // 7 segments: c = 51
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(SpinTurn::SnapTarget(c.angle, c.segments), c.target);
    }
    // A whole turn: faster and faster for the run time, coasting, then 0.2 s of glide.
    SpinTurn turn(5.0f, 3.0f, 22.5f, 8);
    float travel = 0, top = 0;
    int frames = 0;
    // The frame limit keeps a turn that never finishes from hanging the test.
    while (!turn.finished() && frames < 2000) {
        const float d = turn.Step(1.0f / 60.0f);
        travel += d;
        top = std::max(top, d);
        ++frames;
    }
    EXPECT_TRUE(turn.finished());
    // Step() returns the degrees turned in that frame, so the top speed of 5 is per frame, not per
    // second.
    EXPECT_FLOAT_EQ(top, 5.0f);
    EXPECT_GT(travel, 720.0f) << "a few turns";
    EXPECT_NEAR(std::fmod(turn.angle() - 22.5f, 45.0f), 0.0f, 1e-3f) << "ends in a segment's middle";
    // The run time is 180 frames and the glide 12; anything beyond 192 is the coasting between
    // them.
    EXPECT_GT(frames, 60 * 3 + 12);
}

class SpinWheelTest : public MenuSceneFixture {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        SpinController::ResetInstance();
    }
    void TearDown() override {
        // Done for every test, so the fake also goes when a failed ASSERT ends a test early.
        FakeRewardAds::Remove();
        SpinController::ResetInstance();
        MenuSceneFixture::TearDown();
    }
    static UserDataController& User() { return UserDataController::Instance(); }
    SpinMenu* OpenWheel() {
        MenusController* c = LoadMain(640, 360);
        Seconds(0.4f);
        EXPECT_TRUE(Tap("MainMenu/SpinBtn"));
        Seconds(0.4f);
        return c->GetMeny<SpinMenu>();
    }
    // False covers a greyed button and also one that is missing or inactive. The object found must
    // carry a Button, since the component is used unchecked.
    static bool Interactable(const char* path) {
        GameObject* go = FindActive(path);
        return go && go->GetComponent<engine::ui::Button>()->interactable();
    }
    // Frames until the wheel has stopped (bounded).
    static void UntilStopped(Spin* spin) {
        // Gives up after 720 frames, so callers have to check the outcome themselves.
        for (int i = 0; i < 60 * 12 && spin->IsRun(); ++i) Frame();
    }
};

TEST_F(SpinWheelTest, TheWheelIsBuiltFromItsPrizesWithColoursInTurn) {
    SpinMenu* menu = OpenWheel();
    ASSERT_NE(menu, nullptr);
    Spin* spin = menu->_spin;
    ASSERT_EQ(spin->pies().size(), 8u);
    EXPECT_FLOAT_EQ(spin->angle(), 22.5f) << "half a segment, so the pointer sits mid-segment";
    for (std::size_t i = 0; i < spin->pies().size(); ++i) {
        EXPECT_FLOAT_EQ(spin->pies()[i]->angleStep(), 45.0f);
        // The fill is the segment's share of the circle: 45 / 360 = 0.125.
        EXPECT_FLOAT_EQ(spin->pies()[i]->_image->fillAmount(), 0.125f);
    }
    // Three colours over eight prizes: segment 3 takes colour 0 again.
    SpinConfig three;
    three.Colors = {Color::red(), Color::green(), Color::blue()};
    three.Prizes.assign(8, {"coin", 10});
    GameObject* go = GameObject::Create<RectTransform>("Wheel3", menu->transform());
    auto* bg = GameObject::Create<RectTransform>("Bg", go->transform());
    auto* other = go->AddComponent<Spin>();
    other->_bgRt = bg->transform();
    other->_piePrefab = spin->_piePrefab;
    other->_spinConfig = &three;
    // The wheel is built from its fields during this frame, so they must all be set before it.
    Frame();
    ASSERT_EQ(other->pies().size(), 8u);
    // Colours go by index modulo 3: segment 3 gives 0, while 4 and 7 both give 1.
    EXPECT_EQ(other->pies()[3]->_image->color(), Color::red());
    EXPECT_EQ(other->pies()[4]->_image->color(), Color::green());
    EXPECT_EQ(other->pies()[7]->_image->color(), Color::green());
}

TEST_F(SpinWheelTest, AWheelStoppedAt100DegreesSnapsTo112AndAHalfAndPaysTheSegmentUnderThePointer) {
    Spin* spin = OpenWheel()->_spin;
    spin->SetAngle(100);
    const Pie* paid = spin->pies()[2];  // 112.5 + 2 x 45 = 202.5: from 180 to 225
    // Read before the run, because the check below is on the difference and not on an empty
    // balance.
    const int before = User().GetResourceValue(paid->Data.Name);
    spin->Run(0.0f, 0.0f);  // no speed: straight to the snap
    UntilStopped(spin);
    EXPECT_FLOAT_EQ(spin->angle(), 112.5f);
    // Counting over all segments would also show a second winner, which looking at the paid one
    // alone would miss.
    int winners = 0;
    for (const Pie* pie : spin->pies()) winners += pie->IsWin();
    EXPECT_EQ(winners, 1);
    EXPECT_TRUE(paid->IsWin());
    EXPECT_EQ(User().GetResourceValue(paid->Data.Name), before + paid->Data.Count);
    GameObject* banner = FindActive("Wheel/SpinPrize");
    ASSERT_NE(banner, nullptr) << "the prize banner is up";
    EXPECT_EQ(FindActive("SpinPrize/Panel/Face/CountText")->GetComponent<engine::ui::Text>()->text(),
              "+" + std::to_string(paid->Data.Count));
    Seconds(2.5f);
    EXPECT_EQ(FindActive("Wheel/SpinPrize"), nullptr) << "and gone after 2.3 s";
}

// Check() takes the degrees turned since the last call, not an angle. The first tick comes past
// 22.5 in total, so 22.4 is silent and 22.6 ticks; the next comes past 67.5, so 67.4 is silent and
// 67.6 ticks. The loop then adds 180 degrees, four segments, which makes 2 + 4 = 6.
TEST_F(SpinWheelTest, ThePointerTicksFirstAfterHalfASegmentThenOncePerSegment) {
    GameObject* go = GameObject::Create<RectTransform>("Arrow", root());
    auto* arrow = go->AddComponent<SpinArrow>();
    arrow->Init(8);
    EXPECT_FALSE(arrow->Check(22.4f));
    EXPECT_TRUE(arrow->Check(0.2f));
    EXPECT_FALSE(arrow->Check(44.8f));
    EXPECT_TRUE(arrow->Check(0.2f));
    for (int i = 0; i < 45 * 4; ++i) arrow->Check(1.0f);
    EXPECT_EQ(arrow->ticks(), 6) << "four more segments, four more ticks";
    Frame();
    EXPECT_NE(go->transform()->localEulerAngles().z, 0.0f) << "the pointer kicks back";
}

TEST_F(SpinWheelTest, AWheelWithoutPrizesIsNotBuilt) {
    SpinMenu* menu = OpenWheel();
    SpinConfig none;
    GameObject* go = GameObject::Create<RectTransform>("Empty", menu->transform());
    auto* bg = GameObject::Create<RectTransform>("Bg", go->transform());
    auto* spin = go->AddComponent<Spin>();
    spin->_bgRt = bg->transform();
    spin->_piePrefab = menu->_spin->_piePrefab;
    spin->_spinConfig = &none;
    Frame();
    EXPECT_TRUE(ErrorLogged("Spin _prizesData is empty or no set"));
    EXPECT_TRUE(spin->pies().empty());
    // With no segments there is nothing to land on, so Run() must leave the wheel at rest.
    spin->Run();
    EXPECT_FALSE(spin->IsRun());
    // The packaged reader refuses prizes that would pay nothing or take away.
    const auto config = SpinConfig::FromJson(
        R"({"Colors":["#FF0000","red"],"Prizes":[{"Name":"coin","Count":-5},{"Name":"","Count":5},{"Name":"gem","Count":2}]})", "test");
    // The entry that would take 5 coins away is dropped, not clamped, and so is the colour that
    // isn't written in hex. The rest of the config stays usable.
    ASSERT_EQ(config->Prizes.size(), 1u);
    EXPECT_EQ(config->Prizes[0].Name, "gem");
    EXPECT_EQ(config->Colors.size(), 1u);
    // The one remaining prize fills all 360 degrees, so the warning has no cause.
    EXPECT_FALSE(ErrorLogged("do not divide the wheel evenly"));
}

TEST_F(SpinWheelTest, TheFreeSpinThenSpinsPaidWithWatchedVideos) {
    // The fake starts with no video ready and a failing outcome, so the first spin can only work
    // by being free.
    auto fake = FakeRewardAds::Install(false, FakeRewardAds::Outcome::Failed);
    SpinMenu* menu = OpenWheel();
    Spin* spin = menu->_spin;
    auto* label = FindActive("SpinMenu/CountText")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(label->text(), "5/5");
    EXPECT_TRUE(FindActive("SpinMenu/FreeText") != nullptr);
    ASSERT_TRUE(Interactable("SpinMenu/ButtonSpin")) << "the free spin needs no video";

    ASSERT_TRUE(Tap("SpinMenu/ButtonSpin"));
    EXPECT_TRUE(spin->IsRun());
    // The spin is used up when the turn starts, not when the prize is paid.
    EXPECT_EQ(SpinController::Instance().CountAvailableSpins(), 4);
    EXPECT_EQ(label->text(), "4/5");
    EXPECT_FALSE(Interactable("SpinMenu/ButtonSpin"));
    EXPECT_FALSE(Interactable("SpinMenu/CloseBtn")) << "no leaving while it turns";
    UntilStopped(spin);
    EXPECT_EQ(User().GetResourceValue("spin_free_count"), 1);
    EXPECT_EQ(User().GetResourceValue("spin_all_count"), 1);
    EXPECT_TRUE(Interactable("SpinMenu/CloseBtn"));
    EXPECT_FALSE(Interactable("SpinMenu/ButtonSpin")) << "no video ready: greyed";
    EXPECT_FLOAT_EQ(FindActive("SpinMenu/ButtonSpin")->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.5f);
    EXPECT_TRUE(FindActive("ButtonSpin/Face/RewardBg") != nullptr);

    fake->SetAvailable(true);
    // No frame is stepped since the change, so the button must react to the availability itself.
    ASSERT_TRUE(Interactable("SpinMenu/ButtonSpin"));
    // A failed video spins nothing and uses no spin; the tries are still counted.
    ASSERT_TRUE(Tap("SpinMenu/ButtonSpin"));
    EXPECT_FALSE(spin->IsRun());
    EXPECT_EQ(SpinController::Instance().CountAvailableSpins(), 4);
    EXPECT_EQ(User().GetResourceValue("spin_ad_count"), 1);
    // One free spin and one failed video make two tries, though only one spin has been used.
    EXPECT_EQ(User().GetResourceValue("spin_all_count"), 2);
    fake->outcome = FakeRewardAds::Outcome::Watched;
    ASSERT_TRUE(Tap("SpinMenu/ButtonSpin"));
    EXPECT_TRUE(spin->IsRun());
    EXPECT_EQ(SpinController::Instance().CountAvailableSpins(), 3);
    UntilStopped(spin);
    // The failed and the watched video; the free spin showed none.
    EXPECT_EQ(fake->shown.size(), 2u);

    // The main menu's wheel button counts down with it and hides its badge at none.
    ASSERT_TRUE(Tap("SpinMenu/CloseBtn"));
    Seconds(0.4f);
    EXPECT_TRUE(MenusController::Instance()->IsShow<MainMenu>());
    EXPECT_EQ(FindActive("SpinBtn/BadgeBg/CountText")->GetComponent<engine::ui::Text>()->text(), "3");
    // Spins are used up here without the wheel menu, so the badge must follow the controller
    // directly.
    for (int i = 0; i < 3; ++i) SpinController::Instance().DecreaseCountAvailableSpins();
    EXPECT_EQ(FindActive("SpinBtn/BadgeBg"), nullptr);
}

}  // namespace menus_test
