// The menu scene's flow: the main menu's buttons, the link bars, the player-count panel, the list
// of games, its cards and the tournament picks, driven by taps on the real layouts.
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/scenes/SceneLoader.h"
#include "main_MenuSceneFixture.h"
#include "menus/ingame/XpMenu.h"
#include "menus/main/MainMenu.h"
#include "menus/select/MiniGameCell.h"
#include "menus/select/ScrollMiniGames.h"
#include "menus/select/SelectMiniGameMenu.h"
#include "menus/select/SelectCountPlayersView.h"
#include "menus/popups/FastAlertMenu.h"
#include "menus/resources/CoinsMenu.h"
#include "menus/settings/SettingsMenu.h"
#include "menus/skins/SkinsMenu.h"
#include "party/data/MiniGameData.h"

namespace menus_test {

namespace scenes = org::quorvel::framework::scenes;

// Helpers name objects by the end of their path in the scene and see active ones only. Main loads
// the menu, Select goes on to the party list, and the rest read what a player would see there.
class MainFlowTest : public MenuSceneFixture {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        // The loader keeps its request in static members, so one left by an earlier test would
        // make IsLoading and the scene names answer for the wrong tap. It is cleared again on the
        // way out.
        scenes::SceneLoader::ResetRequest();
    }
    void TearDown() override {
        scenes::SceneLoader::ResetRequest();
        MenuSceneFixture::TearDown();
    }
    // A small screen keeps the headless drawing cheap; the canvas is the same 1920 x 1080.
    MenusController* Main() { return LoadMain(640, 360); }
    // The main menu, then the party button, then the show animation.
    MenusController* Select() {
        // The failures here are EXPECTs because the helper returns a value, which ASSERT does not
        // allow. The waits let each show animation end before the next tap.
        MenusController* c = Main();
        Seconds(0.4f);
        EXPECT_TRUE(Tap("MainMenu/Players234GameBtn"));
        Seconds(0.4f);
        return c;
    }
    static UserDataController& User() { return UserDataController::Instance(); }
    static std::string Text(const std::string& path) {
        GameObject* go = FindActive(path);
        auto* t = go ? go->GetComponent<ui::Text>() : nullptr;
        // A missing or hidden object, or one without a text, gives a marker instead of a crash,
        // and the failed comparison then prints it.
        return t ? t->text() : std::string("<none>");
    }
    static MiniGameCell* Cell(const std::string& name) {
        // A card's object carries the name of its game. Null means the game is not listed or its
        // card has no view at the moment, as happens when it is scrolled out of the window.
        GameObject* go = FindActive("Content/" + name);
        return go ? go->GetComponent<MiniGameCell>() : nullptr;
    }
    // Three answers are possible: hidden when the card shows no tournament mark, none when the
    // mark is there without a number, and otherwise the number itself, which is the place in the
    // order of picks.
    static std::string Badge(const std::string& game) {
        if (!FindActive("Content/" + game + "/Tournament")) return "hidden";
        GameObject* number = FindActive("Content/" + game + "/Tournament/NumberText");
        return number ? number->GetComponent<ui::Text>()->text() : "none";
    }
};

TEST_F(MainFlowTest, MainMenuStartsWithItsCoinBarAndThePartyButtonOpensTheList) {
    // Starts from the one-player value, so the 0 expected after the tap must have been written by
    // the party button.
    User().SetResource("playersCount", 1);
    MenusController* c = Main();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsShow<MainMenu>());
    EXPECT_TRUE(c->GetLinkMenu<CoinsMenu>()->IsShow());
    EXPECT_TRUE(c->GetLinkMenu<XpMenu>()->IsShow());
    Seconds(0.4f);
    ASSERT_TRUE(Tap("MainMenu/Players234GameBtn"));
    EXPECT_EQ(User().GetResourceValue("playersCount"), 0);
    EXPECT_TRUE(c->IsShow<SelectMiniGameMenu234>());
    EXPECT_FALSE(c->IsShow<MainMenu>());
    // The coin and experience bars follow the menu that links them: they go away with the main
    // menu and return with it.
    EXPECT_FALSE(c->GetLinkMenu<CoinsMenu>()->IsShow());
    EXPECT_FALSE(c->GetLinkMenu<XpMenu>()->IsShow());
    Seconds(0.4f);
    ASSERT_TRUE(Tap("SelectMiniGameMenu234/BackBtn"));
    EXPECT_TRUE(c->IsShow<MainMenu>());
    EXPECT_TRUE(c->GetLinkMenu<CoinsMenu>()->IsShow());
}

// One player plays against the computer: the first seat is theirs, bots take the other three, and
// the party list afterwards is for people again.
TEST_F(MainFlowTest, OnePlayerOpensItsListWithBotsInTheOtherSeats) {
    MenusController* c = Main();
    Seconds(0.4f);
    ASSERT_TRUE(Tap("MainMenu/Player1GameBtn"));
    EXPECT_TRUE(c->IsShow<SelectMiniGameMenu1>());
    EXPECT_FALSE(c->IsShow<FastAlertMenu>());
    // playersCount tells the two lists apart: 1 for the single player and 0 for the party.
    // usersCount is the number of people and is checked separately below.
    EXPECT_EQ(User().GetResourceValue("playersCount"), 1);
    Seconds(0.4f);
    EXPECT_EQ(User().GetResourceValue("usersCount"), 1);
    EXPECT_EQ(User().GetResourceValue("useBots"), 1);
    auto* menu = c->GetMeny<SelectMiniGameMenu1>();
    auto* view = menu->GetComponentInChildren<SelectCountPlayersView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->_playersNamesTexts[0]->text(), "Red");
    // The bot mark is part of the text: two spaces, a middle dot and two more spaces. The
    // comparison is exact, so a change of spacing in the panel has to be made here too.
    EXPECT_EQ(view->_playersNamesTexts[3]->text(), "Yellow  \u00B7  bot");
    EXPECT_FALSE(view->_playersButtons[1]->interactable()) << "the count is one player";
    EXPECT_TRUE(view->_useBotsToggle->isOn());
    // The toggle is on but locked: with one player the bots are a rule and not a choice.
    EXPECT_FALSE(view->_useBotsToggle->interactable());
    EXPECT_TRUE(FindActive("Content/Cannons")) << "the games are listed";

    ASSERT_TRUE(Tap("SelectMiniGameMenu1/BackBtn"));
    Seconds(0.4f);
    ASSERT_TRUE(Tap("MainMenu/Players234GameBtn"));
    Seconds(0.4f);
    EXPECT_EQ(User().GetResourceValue("playersCount"), 0);
    // The single-player values were 1 person with bots. Opening the party list must raise the
    // count to its minimum of two and switch the bots off.
    EXPECT_EQ(User().GetResourceValue("usersCount"), 2);
    EXPECT_EQ(User().GetResourceValue("useBots"), 0);
    // Each list has its own panel, so this is a different view from the one taken above.
    auto* party = c->GetMeny<SelectMiniGameMenu234>()->GetComponentInChildren<SelectCountPlayersView>();
    EXPECT_EQ(party->_playersNamesTexts[3]->text(), "Yellow");

    // Back to one player after the party list has been seen: its panel shows its own mode again.
    ASSERT_TRUE(Tap("SelectMiniGameMenu234/BackBtn"));
    Seconds(0.4f);
    ASSERT_TRUE(Tap("MainMenu/Player1GameBtn"));
    Seconds(0.4f);
    EXPECT_EQ(User().GetResourceValue("usersCount"), 1);
    EXPECT_EQ(User().GetResourceValue("useBots"), 1);
    // This reads the view fetched on the first visit, which still belongs to the one-player menu,
    // and finds the bot mark back after the party list had changed the shared resources.
    EXPECT_EQ(view->_playersNamesTexts[1]->text(), "Blue  \u00B7  bot");
}

TEST_F(MainFlowTest, SettingsButtonOpensTheSettingsMenu) {
    Main();
    Seconds(0.4f);
    ASSERT_TRUE(Tap("MainMenu/SettingsBtn"));
    Seconds(0.5f);
    EXPECT_TRUE(MenusController::Instance()->IsShow<SettingsMenu>());
    EXPECT_FALSE(MenusController::Instance()->IsShow<MainMenu>());
}

TEST_F(MainFlowTest, PlayerCountPanelForcesTwoToFourHumans) {
    // One person with bots is a state the party list does not accept, so opening it has to correct
    // both values.
    User().SetResource("usersCount", 1);
    User().SetResource("useBots", 1);
    Select();
    EXPECT_EQ(User().GetResourceValue("usersCount"), 2);
    EXPECT_EQ(User().GetResourceValue("useBots"), 0);
    auto* one = FindActive("CountPlayersPanel/PlayersButton1")->GetComponent<ui::Button>();
    auto* two = FindActive("CountPlayersPanel/PlayersButton2")->GetComponent<ui::Button>();
    auto* three = FindActive("CountPlayersPanel/PlayersButton3")->GetComponent<ui::Button>();
    auto* bots = FindActive("Seats/UseBotsToggle")->GetComponent<ui::Toggle>();
    EXPECT_FALSE(one->interactable());
    EXPECT_FALSE(bots->interactable());
    EXPECT_FALSE(bots->isOn());
    // White is the colour of a button that is not chosen. The tests compare against white only, so
    // the highlight colour itself can change freely.
    EXPECT_NE(two->GetComponent<ui::Image>()->color(), Color::white()) << "the chosen count is highlighted";
    EXPECT_EQ(three->GetComponent<ui::Image>()->color(), Color::white());
    // A locked control also fades its label to half opacity, so that it looks as unavailable as it
    // is.
    EXPECT_FLOAT_EQ(FindActive("PlayersButton1/Label")->GetComponent<ui::Text>()->color().a, 0.5f);
    EXPECT_FLOAT_EQ(FindActive("UseBotsToggle/Label")->GetComponent<ui::Text>()->color().a, 0.5f);
    // The seats' names come from the seats' catalogue.
    EXPECT_EQ(Text("Seat1/PlayersNamesText1"), "Red");
    EXPECT_EQ(Text("Seat4/PlayersNamesText4"), "Yellow");

    ASSERT_TRUE(Tap("CountPlayersPanel/PlayersButton3"));
    EXPECT_EQ(User().GetResourceValue("usersCount"), 3);
    EXPECT_NE(three->GetComponent<ui::Image>()->color(), Color::white());
    EXPECT_EQ(two->GetComponent<ui::Image>()->color(), Color::white());
    // Taps on locked controls still land, which is why they are asserted; what matters is that the
    // count stays 3 and the bots stay off.
    ASSERT_TRUE(Tap("CountPlayersPanel/PlayersButton1"));
    ASSERT_TRUE(Tap("Seats/UseBotsToggle"));
    EXPECT_EQ(User().GetResourceValue("usersCount"), 3);
    EXPECT_EQ(User().GetResourceValue("useBots"), 0);
    ASSERT_TRUE(Tap("CountPlayersPanel/SettingsBtn"));
    EXPECT_TRUE(MenusController::Instance()->IsShow<SkinsMenu>());
    EXPECT_EQ(MenusController::Instance()->GetMeny<SkinsMenu>()->FromMenu(), "SelectMiniGameMenu234")
        << "the skins menu closes back to the party list it was opened from";
}

TEST_F(MainFlowTest, ListHoldsThePartyGamesInCatalogueOrderWithViewsOnlyWhereVisible) {
    Select();
    auto* list = FindActive("SelectMiniGameMenu234/ScrollMiniGames")->GetComponent<ScrollMiniGames>();
    const MiniGamesData& catalogue = *User().MiniGamesData();
    std::vector<std::string> expected, listed;
    // The expected list is rebuilt from the catalogue by the party flag alone, without sorting, so
    // both the choice of games and their order are checked.
    for (const MiniGameData& g : catalogue.MiniGames)
        if (g.ForPlayer234) expected.push_back(g.Name);
    for (const MiniGameData* g : list->games()) listed.push_back(g->Name);
    EXPECT_EQ(listed, expected);
    ASSERT_EQ(list->countX(), 4);
    // Cards are named after their games; those below the window have none yet.
    const auto& cells = list->cells();
    // There is a cell for every listed game, but a cell has a view only while it is in the window.
    // Code that goes through the cells must expect a null View.
    ASSERT_EQ(cells.size(), expected.size());
    EXPECT_NE(cells.front()->View, nullptr);
    EXPECT_EQ(cells.front()->View->gameObject()->name(), expected.front());
    EXPECT_EQ(cells.back()->View, nullptr);
    const int before = list->createdViews();
    // Scrolled to the end, the top row gives its views to the bottom one.
    auto* scroll = FindActive("SelectMiniGameMenu234/ScrollMiniGames")->GetComponent<ui::ScrollRect>();
    // Position 0 is the bottom of the list and 1 is the top. The list needs frames to react before
    // the cells are read again.
    scroll->setVerticalNormalizedPosition(0.0f);
    Frames(2);
    EXPECT_EQ(cells.front()->View, nullptr);
    EXPECT_NE(cells.back()->View, nullptr);
    // Views are reused. With four columns, a scroll to the end may add at most one row: if 12 had
    // been created before, up to 16 pass.
    EXPECT_LE(list->createdViews(), before + 4);
}

TEST_F(MainFlowTest, TappingACardLoadsItsSceneWithTheInGameMenus) {
    Select();
    MiniGameCell* cell = Cell("Cannons");
    ASSERT_NE(cell, nullptr);
    engine::SceneManager::AddToBuild("Cannons", [](engine::Scene&) {});  // the loader takes built scenes only
    ASSERT_TRUE(Tap("Content/Cannons"));
    // Two scenes are requested together: the game's own and the one with the in-game menus.
    EXPECT_EQ(scenes::SceneLoader::sceneToLoad1, "Cannons");
    EXPECT_EQ(scenes::SceneLoader::sceneToLoad2, "MenuInGame");
    ASSERT_TRUE(scenes::SceneLoader::_data);
    const auto it = scenes::SceneLoader::_data->find("MiniGameData");
    ASSERT_NE(it, scenes::SceneLoader::_data->end());
    // The record travels as a MiniGameData value. any_cast throws if the sender stores another
    // type, such as a pointer, so both sides must agree on it.
    EXPECT_EQ(std::any_cast<MiniGameData>(it->second).Name, "Cannons");
}

TEST_F(MainFlowTest, TournamentPicksAreNumberedInTapOrder) {
    MenusController* c = Select();
    EXPECT_EQ(Badge("Coins"), "hidden");
    ASSERT_TRUE(Tap("TournamentButtons/EnabledButton"));
    Seconds(0.3f);
    EXPECT_TRUE(TournamentController::Instance().IsEnabled());
    EXPECT_TRUE(FindActive("TournamentButtons/StartButton"));
    EXPECT_FALSE(FindActive("TournamentButtons/EnabledButton"));
    EXPECT_EQ(Badge("Coins"), "none");
    EXPECT_EQ(Badge("Snowballs"), "hidden") << "games that cannot be played take no badge";

    // Start with nothing picked only explains.
    ASSERT_TRUE(Tap("TournamentButtons/StartButton"));
    EXPECT_TRUE(c->IsShow<FastAlertMenu>());
    // Waits for the alert to go away by itself; the later check that Start shows no alert would
    // otherwise find this one.
    Seconds(2.5f);

    for (const char* game : {"Coins", "KnifesHit", "Cannons"}) ASSERT_TRUE(Tap(std::string("Content/") + game));
    EXPECT_EQ(Badge("Coins"), "1");
    EXPECT_EQ(Badge("KnifesHit"), "2");
    EXPECT_EQ(Badge("Cannons"), "3");
    EXPECT_FALSE(scenes::SceneLoader::IsLoading()) << "picking does not start a game";
    // Tapping a picked game takes it out again, and later picks close the gap: Cannons moves from
    // 3 to 2 while Coins keeps 1.
    ASSERT_TRUE(Tap("Content/KnifesHit"));
    EXPECT_EQ(Badge("KnifesHit"), "none");
    EXPECT_EQ(Badge("Cannons"), "2");
    // Coins and Cannons are still picked, so this time Start has something to play and no alert
    // comes up.
    ASSERT_TRUE(Tap("TournamentButtons/StartButton"));
    EXPECT_FALSE(c->IsShow<FastAlertMenu>());

    // Cancel switches the mode off; so does coming back to the list.
    ASSERT_TRUE(Tap("TournamentButtons/CancelButton"));
    EXPECT_FALSE(TournamentController::Instance().IsEnabled());
    EXPECT_EQ(Badge("Coins"), "hidden");
    // The mode is switched on through the controller, without the button, so only reopening the
    // list can have turned it off by the last check.
    TournamentController::Instance().EnabledTournament(true);
    c->Show<MainMenu>();
    Seconds(0.4f);
    c->Show<SelectMiniGameMenu234>();
    Frame();
    EXPECT_FALSE(TournamentController::Instance().IsEnabled());
}

TEST_F(MainFlowTest, GreyCardsDoNothingInEitherMode) {
    // Every shipped game is playable: the test greys one out.
    MiniGamesData catalogue = *PackagedCatalogues().miniGames;
    for (MiniGameData& g : catalogue.MiniGames)
        if (g.Name == "Duel") g.IsAvailable = false;
    const GameCatalogues& c = PackagedCatalogues();
    // The controller is rebuilt around the edited copy before the menu scene loads, because the
    // list takes its games from it.
    UserDataController::ResetInstance();
    UserDataController::Instance().Init(&catalogue, c.players, c.resources);
    Select();
    // Cleared so that IsLoading below answers for the tap on the grey card alone.
    scenes::SceneLoader::ResetRequest();
    // Off-screen cards are scrolled into view first.
    FindActive("SelectMiniGameMenu234/ScrollMiniGames")->GetComponent<ui::ScrollRect>()->setVerticalNormalizedPosition(0);
    Frames(2);
    ASSERT_NE(Cell("Duel"), nullptr);
    EXPECT_FALSE(Cell("Duel")->isAvailable());
    ASSERT_TRUE(Tap("Content/Duel"));
    EXPECT_FALSE(scenes::SceneLoader::IsLoading());
    // The same tap in tournament mode must not pick the game either, so the count stays at 0.
    TournamentController::Instance().EnabledTournament(true);
    ASSERT_TRUE(Tap("Content/Duel"));
    EXPECT_EQ(TournamentController::Instance().CountMiniGames(), 0);
}

// A catalogue of the odd cases: no title, no scene, no picture, not for parties.
class OddCatalogueTest : public MainFlowTest {
protected:
    // The base fixture sets up first and its user data is then replaced, so the menu scene loaded
    // later by Select lists only these three games.
    void SetUp() override {
        MainFlowTest::SetUp();
        auto game = [](const char* name, const char* title, const char* scene, bool forParty, UserControlType control) {
            MiniGameData g;
            g.Name = name;
            g.Title = title;
            g.SceneName = scene;
            g.IsAvailable = true;
            g.ForPlayer234 = forParty;
            // The two flags are opposites here, so each made-up game belongs to exactly one of the
            // lists.
            g.ForPlayer1 = !forParty;
            g.ControlType = control;
            return g;
        };
        catalogue_.MiniGames = {game("Untitled", "", "Untitled", true, UserControlType::TAP_BUTTON),
                                game("NoScene", "minigame_maze", "", true, UserControlType::JOYSTICK),
                                game("Solo", "minigame_duel", "Solo", false, UserControlType::JOYSTICK)};
        const GameCatalogues& c = PackagedCatalogues();
        UserDataController::ResetInstance();
        UserDataController::Instance().Init(&catalogue_, c.players, c.resources);
    }
    // Held by the fixture because Init is given its address and the menus read it throughout the
    // test.
    MiniGamesData catalogue_;
};

TEST_F(OddCatalogueTest, CardsShowTheNameThePlaceholderAndTheirControl) {
    Select();
    ASSERT_NE(Cell("Untitled"), nullptr);
    ASSERT_NE(Cell("NoScene"), nullptr);
    EXPECT_EQ(Cell("Solo"), nullptr) << "single-player games are not in the party list";
    EXPECT_EQ(Text("Content/Untitled/Face/TitleText"), "Untitled");
    // A title is a localization key and not the shown text: minigame_maze comes out as Maze.
    EXPECT_EQ(Text("Content/NoScene/Face/TitleText"), "Maze");
    EXPECT_TRUE(FindActive("Content/NoScene/Face/Preview/UnknownPreviewGO"));
    EXPECT_FALSE(FindActive("Content/NoScene/Face/Preview/NoPreviewGO"));
    EXPECT_FALSE(FindActive("Content/Untitled/Face/Preview/UnknownPreviewGO"));
    EXPECT_TRUE(FindActive("Content/Untitled/Face/Preview/NoPreviewGO")) << "a scene without a picture gets the stand-in";
    EXPECT_FALSE(FindActive("Content/Untitled/Face/Preview/PreviewImage"));
    // The control icon follows ControlType: TAP_BUTTON shows the tap icon and hides the joystick,
    // and JOYSTICK shows the joystick.
    EXPECT_TRUE(FindActive("Content/Untitled/Face/Preview/TapControl"));
    EXPECT_FALSE(FindActive("Content/Untitled/Face/Preview/JoystickControl"));
    EXPECT_TRUE(FindActive("Content/NoScene/Face/Preview/JoystickControl"));
}

// Listed and available but without a scene in this build: the tap explains instead of fading
// into a black screen.
TEST_F(OddCatalogueTest, AGameWithoutASceneExplainsInsteadOfLoading) {
    MenusController* c = Select();
    ASSERT_TRUE(Tap("Content/NoScene"));
    EXPECT_TRUE(c->IsShow<FastAlertMenu>());
    // The alert has to replace the load and not just accompany it, so no request may be left with
    // the loader.
    EXPECT_FALSE(scenes::SceneLoader::IsLoading());
    EXPECT_TRUE(c->IsShow<SelectMiniGameMenu234>()) << "the players stay in the list";
}

}  // namespace menus_test
