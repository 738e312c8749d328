/*
 * Checks the party's data files and the seat controls built from them. The catalogue tests parse
 * seats and mini games from the authored files and from inline JSON, and pin down how a missing or
 * mistyped value falls back and what is logged for it. The seat control tests build the four
 * corner blocks from their template, lay them out on a 1920 by 1080 screen and start one with a
 * match record. Those need the seat list registered with UserDataController before a block is
 * initialised, which their fixture does.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "PartyTestSupport.h"
#include "shared/party/SeatControls.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserDataController.h"
#include "party/GameplayPlayerData.h"
#include "party/controls/Joystick.h"
#include "party/controls/LivesView.h"
#include "party/controls/UserControl.h"
#include "party/data/MiniGameData.h"
#include "party/data/SeatColors.h"

using namespace party_test;

namespace {

// Seat order carries meaning: place i must hold the id "player" plus i + 1 and the colour
// SEAT_COLORS[i]. The asserted count of 4 comes first because the loop indexes without checking.
TEST(CatalogueTest, SeatsAreFourDistinctColouredSeatsInOrder) {
    PlayersData seats = PlayersData::Load(std::string(CP_ASSETS_DIR) + "/data/players.json");
    ASSERT_EQ(seats.Players.size(), 4u);
    std::set<std::string> colours, symbols;
    for (int i = 0; i < 4; ++i) {
        const PlayerData& p = seats.Players[i];
        EXPECT_EQ(p.PlayerId, "player" + std::to_string(i + 1));
        EXPECT_FALSE(p.Name.empty());
        ASSERT_NE(p.Material, nullptr);
        // The colour is held twice, in the record and in its material, and the two must agree.
        EXPECT_EQ(p.Material->color(), p.Color);
        EXPECT_EQ(p.Color, SEAT_COLORS[i]) << "the seat's colour is its place's";
        // The sets drop duplicates, so four entries at the end mean four different colours.
        colours.insert(p.Color.ToHexRGBA());
        symbols.insert(p.Symbol);
    }
    EXPECT_EQ(colours.size(), 4u);
    EXPECT_EQ(symbols, (std::set<std::string>{"circle", "square", "triangle", "star"}));
    EXPECT_TRUE(static_cast<bool>(seats.PlayerPrefab));
    // The lookup returns a pointer into the Players vector itself, so it is good only while that
    // vector is alive and not resized. An unknown id gives null.
    EXPECT_EQ(seats.GetPlayerData("player3"), &seats.Players[2]);
    EXPECT_EQ(seats.GetPlayerData("player5"), nullptr);
}

// The fallback goes by place in the list: "teal" is no hex colour, so the second record gets
// SEAT_COLORS[1], and the third, with no colour at all, gets SEAT_COLORS[2].
TEST(CatalogueTest, ASeatRecordMayNameItsOwnColourAndABadOneKeepsTheSeatColour) {
    const PlayersData seats = PlayersData::FromJson(R"({"Players": [
        {"PlayerId": "player1", "Color": "#102030"}, {"PlayerId": "player2", "Color": "teal"}, {"PlayerId": "player3"}
    ]})");
    ASSERT_EQ(seats.Players.size(), 3u);
    EXPECT_EQ(seats.Players[0].Color, *engine::Color::FromHex("#102030"));
    EXPECT_EQ(seats.Players[1].Color, SEAT_COLORS[1]);
    EXPECT_EQ(seats.Players[2].Color, SEAT_COLORS[2]);
}

// A number stands for the enumerator with that value: 3 in ElementsForUI is SCORE, and 1 is
// JOYSTICK for one field and Reverse for another. Changing the order of an enum would therefore
// change what stored catalogues mean. Fields left out of a record read as false, zero or an empty
// list.
TEST(CatalogueTest, MiniGameRecordsReadEnumsByNameOrNumber) {
    const auto games = MiniGamesData::FromJson(R"({"MiniGames": [
        {"Name": "A", "IsAvailable": true, "ForPlayer234": true, "ControlType": "TAP_BUTTON", "SceneName": "SceneA",
         "ElementsForUI": ["TIMER", 3], "PlayersFinishSortedType": "BestScore", "Lives": 2, "Score": 1, "Seconds": 30},
        {"Name": "B", "ControlType": 1, "PlayersFinishSortedType": 1},
        {"Name": "C"}
    ]})");
    ASSERT_EQ(games.MiniGames.size(), 3u);
    const MiniGameData& a = games.MiniGames[0];
    EXPECT_TRUE(a.IsAvailable);
    EXPECT_FALSE(a.ForPlayer1);
    EXPECT_TRUE(a.ForPlayer234);
    EXPECT_EQ(a.ControlType, UserControlType::TAP_BUTTON);
    EXPECT_EQ(a.PlayersFinishSortedType, PlayersFinishSortedType::BestScore);
    EXPECT_TRUE(a.ContainsUiElement(GameEndChecker::TIMER));
    EXPECT_TRUE(a.ContainsUiElement(GameEndChecker::SCORE));
    EXPECT_FALSE(a.ContainsUiElement(GameEndChecker::LIVES));
    EXPECT_EQ(a.Lives, 2);
    EXPECT_EQ(a.Seconds, 30);
    EXPECT_EQ(games.MiniGames[1].ControlType, UserControlType::JOYSTICK);
    EXPECT_EQ(games.MiniGames[1].PlayersFinishSortedType, PlayersFinishSortedType::Reverse);
    EXPECT_FALSE(games.MiniGames[2].ContainsUiElement(GameEndChecker::UNKNOWN)) << "absent list holds nothing";
    EXPECT_EQ(games.Find("B"), &games.MiniGames[1]);
}

// A value of the wrong type costs that value (or, for the record's name, the record), is logged
// with the file, the record, the field and the type it must have, and never ends the process.
TEST(CatalogueTest, WrongValueTypesAreReportedAndFallBack) {
    std::vector<std::string> errors;
    // Keeps error lines only, so other log output cannot upset the counts below. The callback has
    // a name because the same object must be passed to Remove at the end.
    Callback<void(std::string_view, std::string_view, LogKind)> hook(
        [&](std::string_view text, std::string_view, LogKind kind) {
            if (kind == LogKind::Error) errors.emplace_back(text);
        });
    Application::logMessageReceived.Add(hook);
    // One fault per record. The two large Seconds values fail differently: 1e12 is written as a
    // floating-point number and has the wrong type, while 99999999999 is a whole number too big
    // for a 32-bit int, whose limit is 2147483647.
    struct Case {
        const char* record;  // the second record; the first one is always good
        // 2 when just the faulty value is lost, 1 when the whole record is dropped.
        std::size_t games;   // records read
        const char* logged;  // in one error line, after the file and the record
    } cases[] = {
        {R"({"Name": "B", "Lives": "three"})", 2, R"("Lives" must be a whole number, not string; using 0)"},
        {R"({"Name": "B", "IsAvailable": 1})", 2, R"("IsAvailable" must be true or false, not number; using false)"},
        {R"({"Name": "B", "SceneName": ["x"]})", 2, R"("SceneName" must be a string, not array)"},
        {R"({"Name": "B", "ElementsForUI": "TIMER"})", 2, R"("ElementsForUI" must be a list, not string)"},
        {R"({"Name": "B", "ElementsForUI": [{"a": 1}]})", 2, R"("ElementsForUI" must be one of UNKNOWN, DEAD, TIMER)"},
        {R"({"Name": "B", "ControlType": 7})", 2, R"("ControlType" must be one of UNKNOWN, JOYSTICK, TAP_BUTTON, not 7)"},
        {R"({"Name": "B", "Seconds": 1e12})", 2, R"("Seconds" must be a whole number, not number)"},
        {R"({"Name": "B", "Seconds": 99999999999})", 2, R"("Seconds" is out of range; using 0)"},
        {R"({"Name": 5, "Lives": 2})", 1, R"("Name" must be a non-empty string, not number; the record is skipped)"},
        {R"({"Lives": 2})", 1, R"("Name" must be a non-empty string and is missing; the record is skipped)"},
        {R"("B")", 1, "not an object; the record is skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        errors.clear();
        // The good record goes first, so each case also shows that a fault in one record leaves
        // its neighbour whole.
        const std::string text = std::string(R"({"MiniGames": [{"Name": "A", "Lives": 4}, )") + c.record + "]}";
        const MiniGamesData games = MiniGamesData::FromJson(text, "minigames.json");
        ASSERT_EQ(games.MiniGames.size(), c.games);
        EXPECT_EQ(games.MiniGames[0].Lives, 4);
        // Whichever field was bad, Lives and Seconds must both read 0 here: one that was mistyped
        // falls back to it, and one that was absent starts there.
        if (c.games == 2) {
            EXPECT_EQ(games.MiniGames[1].Name, "B");
            EXPECT_EQ(games.MiniGames[1].Lives, 0);
            EXPECT_EQ(games.MiniGames[1].Seconds, 0);
        }
        // Exactly one line per fault: a bad value must not set off further errors as the rest of
        // the record is read.
        ASSERT_EQ(errors.size(), 1u);
        // Records are numbered from 1 in the log, so the second one, at index 1, is "record 2".
        EXPECT_NE(errors[0].find("minigames.json, record 2"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
    }

    // The seats: a bad colour or name keeps the seat, a bad id drops it.
    errors.clear();
    const PlayersData seats = PlayersData::FromJson(R"({"Players": [
        {"PlayerId": "player1", "Name": 3, "Color": "#FF0000"},
        {"PlayerId": "player2", "Color": 255},
        {"PlayerId": ["player3"]}
    ]})", "players.json");
    ASSERT_EQ(seats.Players.size(), 2u);
    EXPECT_EQ(seats.Players[0].Name, "");
    EXPECT_EQ(seats.Players[1].Color, SEAT_COLORS[1]) << "a colour of the wrong type leaves the seat its own";
    // One error for each of the three records, in file order. The first two lines can name the
    // seat in brackets because its id was read; the third has no usable id and gives the record
    // number alone.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find(R"(players.json, record 1 (player1): "Name" must be a string, not number)"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find(R"(players.json, record 2 (player2): "Color" must be a string, not number)"), std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find(R"(players.json, record 3: "PlayerId" must be a non-empty string, not array)"), std::string::npos)
        << errors[2];
    Application::logMessageReceived.Remove(hook);
}

TEST(CatalogueTest, BadCataloguesGiveNothing) {
    // Four ways to be unusable: no text, text that is not JSON, a list that is a number, and an
    // array where an object belongs. Each must give an empty catalogue and not throw, and so must
    // a path that does not exist.
    for (const char* text : {"", "not json", "{\"MiniGames\": 3}", "[1, 2]"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(MiniGamesData::FromJson(text).MiniGames.empty());
    }
    EXPECT_TRUE(MiniGamesData::Load("/nonexistent/minigames.json").MiniGames.empty());
}

TEST(CatalogueTest, TheAuthoredCatalogueIsPlayable) {
    const auto games = MiniGamesData::Load(std::string(CP_ASSETS_DIR) + "/data/minigames.json");
    ASSERT_FALSE(games.MiniGames.empty());
    std::set<std::string> names;
    for (const auto& g : games.MiniGames) {
        SCOPED_TRACE(g.Name);
        // insert() reports false in second when the name is already in the set, which is how a
        // repeat shows up.
        EXPECT_TRUE(names.insert(g.Name).second) << "names are unique";
        EXPECT_FALSE(g.SceneName.empty());
        EXPECT_NE(g.ControlType, UserControlType::UNKNOWN);
        // A game that shows a timer must give it seconds to count, and one that shows lives must
        // hand some out. Records without those elements may leave the values at 0.
        if (g.ContainsUiElement(GameEndChecker::TIMER)) { EXPECT_GT(g.Seconds, 0); }
        if (g.ContainsUiElement(GameEndChecker::LIVES)) { EXPECT_GT(g.Lives, 0); }
    }
}

// Gives UserDataController a data folder of its own, named after the process id so that test
// processes running side by side do not share one. The config is a member because its address is
// passed to Init and has to stay valid for the whole test.
struct SeatControlsTest : PartyFixture {
    std::filesystem::path dir;
    std::string savedPath;
    ResourcesConfigData config;
    void SetUp() override {
        PartyFixture::SetUp();
        Screen::SetResolution(1920, 1080);
        dir = std::filesystem::temp_directory_path() / ("cp_party_seats_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The old path must be read before the next line replaces it, or TearDown would have
        // nothing to restore.
        savedPath = Application::persistentDataPath();
        Application::setPersistentDataPath(dir.string());
        UserDataController::ResetInstance();
        UserDataController::Instance().Init(nullptr, &Seats(), &config);
    }
    void TearDown() override {
        PartyFixture::TearDown();
        // The controller goes while its folder still exists, then the path is restored, and the
        // folder is deleted last.
        UserDataController::ResetInstance();
        Application::setPersistentDataPath(savedPath);
        std::filesystem::remove_all(dir);
    }
};

// Blocks come in seat order, counter-clockwise from the bottom left. The two at the top are turned
// by 180 degrees to face the players sitting at that edge.
TEST_F(SeatControlsTest, OneBlockPerCornerTurnedToItsEdge) {
    GameObject* root = content::party::SeatControlsTemplate().Instantiate();
    Run(1);
    // Layout has to be brought up to date before positions and corners are read from it.
    ui::Canvas::ForceUpdateCanvases();
    auto blocks = root->GetComponentsInChildren<UserControl>(true);
    ASSERT_EQ(blocks.size(), 4u);
    struct Expect {
        const char* id;
        bool left, bottom;
        float rotation;
    } expects[] = {{"player1", true, true, 0}, {"player2", false, true, 0}, {"player3", false, false, 180}, {"player4", true, false, 180}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expects[i].id);
        UserControl* b = blocks[i];
        EXPECT_EQ(b->PlayerId(), expects[i].id);
        const Vector3 c = b->transform()->position();
        // The screen is 1920 by 1080, so its middle is at (960, 540) and comparing with it tells
        // the corner.
        EXPECT_EQ(c.x < 960.0f, expects[i].left) << c.x;
        EXPECT_EQ(c.y < 540.0f, expects[i].bottom) << c.y;
        // DeltaAngle takes the short way round, so 359.9999 against 0 counts as nearly equal and
        // not as almost a full turn.
        EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(b->transform()->eulerAngles().z, expects[i].rotation)), 0.0f, 1e-3f);
        ASSERT_NE(b->_joystick, nullptr);
        EXPECT_NE(b->_joystick->_centerRt, nullptr);
        EXPECT_NE(b->_tapButton, nullptr);
        EXPECT_NE(b->_livesView, nullptr);
        EXPECT_NE(b->_scoreBigText, nullptr);
        // Whole block on screen.
        Vector3 corners[4];
        // World corners include the block's rotation, so the check holds for the turned blocks as
        // well. Half a pixel is allowed for rounding.
        static_cast<ui::RectTransform*>(b->transform())->GetWorldCorners(corners);
        for (const auto& k : corners) {
            EXPECT_GE(k.x, -0.5f);
            EXPECT_LE(k.x, 1920.5f);
            EXPECT_GE(k.y, -0.5f);
            EXPECT_LE(k.y, 1080.5f);
        }
    }
}

TEST_F(SeatControlsTest, InitTintsTheSeatAndPlaysTheIntroOnce) {
    GameObject* root = content::party::SeatControlsTemplate().Instantiate();
    Run(1);
    // Index 2 is the block of "player3", so its tint must be the colour at the same index in the
    // seat list.
    UserControl* b = root->GetComponentsInChildren<UserControl>(true)[2];
    MiniGameData g;
    g.ElementsForUI = {GameEndChecker::LIVES, GameEndChecker::SCORE};
    g.Lives = 3;
    b->Init(UserControlType::JOYSTICK, std::make_shared<GameplayPlayerData>(g), g);
    auto* animator = b->GetComponent<Animator>();
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(b->_scoreBigText->color(), Seats().Players[2].Color);
    for (auto* img : b->_joystick->_images) EXPECT_EQ(img->color(), Seats().Players[2].Color);
    // Six frames are 0.1 s, still inside the intro. The 24 after them bring the total to 30
    // frames, or 0.5 s, past the 0.4 s at which the animator goes off.
    Run(6);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("joystick"));
    Run(24);
    EXPECT_FALSE(animator->enabled()) << "off again after 0.4 s";
    EXPECT_EQ(b->_livesView->Views().size(), 3u);
    EXPECT_TRUE(b->_scoreBigText->gameObject()->activeInHierarchy());
    // The record handed to Init is shared with the block, so a change made to it reaches the
    // icons. Going from 3 lives to 2 puts out the last icon, index 2, and leaves the others alone.
    b->GetGameplayPlayerData()->DecreaseLive();
    Run(20);
    EXPECT_FALSE(b->_livesView->Views()[2]->GetComponent<Animator>()->GetBool("enabled"));
}

}  // namespace
