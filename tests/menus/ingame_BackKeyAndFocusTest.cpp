// The desktop's ways of stepping away from a match: Escape (or the platform's back key) and the
// window losing focus pause it as the pause button does; Escape again continues.
#include "ingame_Support.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputServer.h"
#include "menus/ingame/GameMenu.h"
#include "menus/ingame/PauseMenu.h"

namespace ingame_test {

namespace {
// Keys reach the game through the input server's frame start, as they do in the game.
struct WithInputServer {
    WithInputServer() { engine::InputServer::Install(); }
    ~WithInputServer() { engine::InputServer::Shutdown(); }
};

void PressEscape() {
    engine::Input::InjectKeyDown(engine::Key::Escape, false);
    Engine::Get().Frame(1.0f / 60.0f);
    engine::Input::InjectKeyUp(engine::Key::Escape);
}
}  // namespace

TEST_F(InGameFixture, EscapePausesTheMatchAndEscapeAgainContinuesIt) {
    WithInputServer input;
    StartMatch(2, ArenaRecord({GameEndChecker::TIMER}));
    RunSeconds(3.5f);
    ASSERT_TRUE(ArenaGame::last->IsStart());
    PressEscape();
    RunSeconds(0.5f);
    auto* pause = Menu<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->IsShow());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);

    PressEscape();
    RunSeconds(0.5f);
    EXPECT_FALSE(pause->IsShow());
    EXPECT_TRUE(Menu<GameMenu>()->IsShow());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(InGameFixture, LosingFocusPausesOnlyAMatchThatIsPlaying) {
    StartMatch(2, ArenaRecord({GameEndChecker::TIMER}));
    RunSeconds(3.5f);
    ASSERT_TRUE(ArenaGame::last->IsStart());
    Engine::Get().SetFocus(false);
    RunSeconds(0.5f);
    auto* pause = Menu<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->IsShow());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // Coming back leaves the pause screen up: the players resume when they are ready.
    Engine::Get().SetFocus(true);
    RunSeconds(0.5f);
    EXPECT_TRUE(pause->IsShow());
    // Losing focus again over the pause screen changes nothing.
    Engine::Get().SetFocus(false);
    RunSeconds(0.2f);
    EXPECT_TRUE(pause->IsShow());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    Engine::Get().SetFocus(true);
}

}  // namespace ingame_test
