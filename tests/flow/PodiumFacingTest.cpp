// The results podium after a match that ends inside a physics step, as a hit or a knife ends real
// matches: the bodies must still face the podium camera (and their name labels read the right way)
// once physics has stepped on.
#include "menus/ingame/EndGameMenu.h"
#include "menus/ingame_Support.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"

namespace ingame_test {

namespace {
// A ball that ends the match when it lands, from the physics step's contact report.
struct FinishOnContact : engine::Component {
    void OnCollisionEnter(const engine::Collision&) override {
        if (done || !ArenaGame::last) return;
        done = true;
        EndGameChecker* checker = ArenaGame::last->GetEndGameChecker();
        checker->PlayerToFinished("player2", 1);
        checker->PlayerToFinished("player3", 1);
    }
    bool done = false;
};
}  // namespace

// The in-game fixture with the physics world running, as in the game.
class PodiumWithPhysics : public InGameFixture {
protected:
    void SetUp() override {
        InGameFixture::SetUp();
        engine::PhysicsServer::Install();
    }
    void TearDown() override {
        InGameFixture::TearDown();
        engine::PhysicsServer::Shutdown();
        engine::Physics::Reset();
    }
};

TEST_F(PodiumWithPhysics, BodiesStillFaceTheCameraAfterPhysicsSteps) {
    StartMatch(3, ArenaRecord());
    RunSeconds(3.0f);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->setPosition({0, 1.5f, 0});
    ball->AddComponent<engine::Rigidbody>();
    ball->AddComponent<engine::SphereCollider>();
    auto* finish = ball->AddComponent<FinishOnContact>();
    RunSeconds(2.0f);
    ASSERT_TRUE(finish->done);
    ASSERT_TRUE(ArenaGame::last->GetEndGameChecker()->IsEndGame());
    auto* results = Menu<EndGameMenu>();
    ASSERT_NE(results, nullptr);
    const auto& bodies = results->placedBodies();
    ASSERT_EQ(bodies.size(), 3u);
    const engine::Quaternion facing = engine::Quaternion::Euler(0, 180, 0);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(engine::Quaternion::Angle(bodies[i]->transform()->localRotation(), facing), 1.0f);
    }
}

}  // namespace ingame_test
