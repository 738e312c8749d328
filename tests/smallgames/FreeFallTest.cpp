// Free fall: the shaft kit on its own (segments, traps, the falling character, the camera, the
// ground strip) and the party game on top of it (figures steer down the shaft, a trap finishes
// its figure, the last one falling or the deepest at the countdown wins).
#include <cmath>

#include "SmallGamesSupport.h"
#include "shared/party/BodyTemplate.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "minigames/freefall/FreeFallMiniGame.h"
#include "minigames/freefall/FreeFallScene.h"
#include "minigames/freefall/PlayerItem.h"
#include "minigames/freefall/ShaftKit.h"

using namespace smallgames_test;
using namespace MiniGame::FreeFall;
using org::quorvel::lumo::views::game::GroundItem;

namespace {

// A local world with physics and the delayed calls, for the kit's pieces on their own.
struct ShaftKitTest : Match {
    // An empty object at the given height; the floors and traps measure from it how far ahead they
    // must build.
    Transform* Target(float y) {
        GameObject* go = GameObject::Create("Target");
        go->transform()->setPosition({0, y, 0});
        return go->transform();
    }
    // A falling character made of the game's own figure: a body without gravity, its limbs as parts.
    PlayerItem* Character(Vector3 at) {
        GameObject* root = GameObject::Create("Character");
        root->transform()->setPosition(at);
        auto* rb = root->AddComponent<Rigidbody>();
        // Without gravity the fall speed comes from PlayerItem alone, and the frozen rotation
        // keeps contacts from tipping the figure over.
        rb->setUseGravity(false);
        rb->setFreezeRotation(true);
        auto* capsule = root->AddComponent<CapsuleCollider>();
        capsule->setRadius(0.3f);
        capsule->setHeight(1.8f);
        // Half the height of 1.8, so the capsule's lower end sits at the root's own position.
        capsule->setCenter({0, 0.9f, 0});
        GameObject* figure = content::party::FigureTemplate().Instantiate(root->transform());
        auto* item = root->AddComponent<PlayerItem>();
        item->_animator = figure->GetComponent<Animator>();
        // The search starts at the figure, so the root's capsule does not become one of the parts
        // that fall apart.
        for (auto* c : figure->GetComponentsInChildren<Collider>(true)) item->_parts.push_back(c);
        return item;
    }
    // Ledges and traps are the same box on the same layer; only the tag tells them apart. The box
    // is centred on the given point, so its top lies 0.25 above it. Static, so that the match
    // tests further down can use it too.
    static GameObject* Obstacle(const char* name, Vector3 at, bool trap) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        go->AddComponent<BoxCollider>()->setSize({6, 0.5f, 6});
        go->setLayer(LayerMask::NameToLayer("Ground"));
        if (trap) go->setTag("Trap");
        return go;
    }
};

TEST_F(ShaftKitTest, TheShaftStartsWithThirtySegmentsFrom450To570BelowItsTop) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        // Each seed gets a world of its own, closed by the TearDown at the end of the loop. The
        // seed is set before the floors exist, so the segment lengths drawn are the same on every
        // run.
        SetUp();
        Random::InitState(seed);
        GameObject* go = GameObject::Create("Floors");
        auto* floors = go->AddComponent<FloorsItem>();
        floors->_floorItemPrefab = FloorTemplate();
        floors->_themeColors = {Color::red()};
        floors->_target = Target(0.0f);
        Run(1);
        ASSERT_EQ(floors->UsedFloors().size(), 30u);
        // Thirty segments of 15 to 19 units each: 30 x 15 = 450 and 30 x 19 = 570.
        const float depth = FloorsItem::START_Y - floors->NextY();
        EXPECT_GE(depth, 450.0f);
        EXPECT_LE(depth, 570.0f);
        float top = FloorsItem::START_Y;
        float alpha = 0.0f;
        for (FloorItem* f : floors->UsedFloors()) {
            EXPECT_FLOAT_EQ(f->transform()->position().y, top);
            Transform* wall = f->_walls[0]->transform();
            const float h = wall->localScale().y;
            EXPECT_TRUE(h >= 15.0f && h <= 19.0f && h == std::floor(h)) << h;
            // The wall scales about its middle, so it is moved down by half its length: a wall of
            // 16 sits at -8 and spans 0 to -16.
            EXPECT_FLOAT_EQ(wall->localPosition().y, -h / 2) << "the wall hangs from the segment's top";
            const float a = f->_walls[0]->material()->color().a;
            // The first segment has no predecessor to compare with; from then on alpha must grow
            // by a whole 1 per segment.
            if (alpha > 0.0f) {
                EXPECT_NEAR(a, alpha + 1.0f, 1e-4f) << "the colour drifts unclamped";
            }
            alpha = a;
            top -= h;
        }
        Run(5);
        EXPECT_EQ(floors->UsedFloors().size(), 30u) << "340 units still lie ahead";
        // Falling: one more segment per frame below, one freed per frame above the camera.
        floors->_target->setPosition({0, -200.0f, 0});
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->setPosition({0, -190.0f, 0});
        floors->_camera = cam->transform();
        // Taken after target and camera have moved but before the frame that reacts to it, so the
        // count should stay at 30 + 1 - 1.
        const std::size_t before = floors->UsedFloors().size();
        Run(1);
        EXPECT_EQ(floors->UsedFloors().size(), before) << "one placed, one freed";
        // The freed segment goes to the free list.
        EXPECT_EQ(floors->FreeFloors().size(), 1u);
        TearDown();
    }
}

TEST_F(ShaftKitTest, TrapsStart100BelowThenFollowEvery50To79OnePerFrame) {
    GameObject* go = GameObject::Create("Traps");
    auto* traps = go->AddComponent<TrapsItem>();
    traps->_trapsPrefabs = TrapTemplates();
    traps->_target = Target(10.0f);
    Run(1);
    EXPECT_EQ(traps->FreeTraps().size() + traps->PlacedTraps().size(), TrapTemplates().size() * 3) << "three of each, pooled";
    ASSERT_EQ(traps->PlacedTraps().size(), 1u) << "one per frame";
    EXPECT_FLOAT_EQ(traps->PlacedTraps()[0]->transform()->position().y, 10.0f - 100.0f);
    // Ten frames are more than enough. The first trap lies 100 below the target and the second 150
    // to 179, so a third would lie at least 200 below and is not placed.
    Run(10);
    const auto& placed = traps->PlacedTraps();
    ASSERT_GE(placed.size(), 2u);
    for (std::size_t i = 1; i < placed.size(); ++i) {
        const float gap = placed[i - 1]->transform()->position().y - placed[i]->transform()->position().y;
        EXPECT_TRUE(gap >= 50.0f && gap < 80.0f && gap == std::floor(gap)) << gap;
        const float turn = placed[i]->transform()->eulerAngles().y;
        // Distance from the turn to the nearest multiple of 90. Adding 360 makes negative angles
        // positive, and the fold catches values just short of a quarter: 89.995 gives 0.005, not
        // 89.995.
        EXPECT_NEAR(std::fmod(turn + 360.0f, 90.0f) < 45.0f ? std::fmod(turn + 360.0f, 90.0f) : 90.0f - std::fmod(turn + 360.0f, 90.0f), 0.0f, 0.01f);
    }
    // Placing stops once the next trap would lie 200 or more below the target.
    EXPECT_GE(10.0f - traps->LastY(), TrapsItem::AHEAD);
    EXPECT_LT(10.0f - placed.back()->transform()->position().y, TrapsItem::AHEAD);
}

TEST_F(ShaftKitTest, TrapsWithoutTemplatesSaySoOnceAndPlaceNothing) {
    GameObject* go = GameObject::Create("Traps");
    auto* traps = go->AddComponent<TrapsItem>();
    traps->_target = Target(0.0f);
    Run(5);
    EXPECT_TRUE(traps->PlacedTraps().empty());
    // Five frames have passed, so an error raised on every frame would be counted five times.
    EXPECT_EQ(errors.size(), 1u) << "said once, not every frame";
}

TEST_F(ShaftKitTest, TheCharacterKeepsItsSpeedUntilATrapThenItsPartsFallAt30) {
    PlayerItem* item = Character({0, 0, 0});
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->setPosition({0, 12.0f, 0});
    auto* follow = cam->AddComponent<CameraItem>();
    follow->_player = item;
    Run(2);
    Rigidbody* rb = item->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->velocity().y, -20.0f);
    // A plain block on the way slows nothing: the speed is set again every step.
    Obstacle("Ledge", item->transform()->position() + Vector3(0, -3.0f, 0), false);
    // The ledge's top is 2.75 below the root, about 0.14 s away at speed 20, so half a second
    // surely includes the contact.
    RunSeconds(0.5f);
    EXPECT_FALSE(item->IsBroken());
    // CurrentSpeed is the positive speed the item aims for, while the body's velocity points down
    // and is negative.
    EXPECT_FLOAT_EQ(item->CurrentSpeed(), 20.0f);
    Object::Destroy(GameObject::Find("Ledge"));
    Run(2);
    EXPECT_FLOAT_EQ(rb->velocity().y, -20.0f);
    EXPECT_NEAR(cam->transform()->position().y - item->transform()->position().y, 12.0f, 1e-3f);

    int broken = 0;
    item->OnBroken.Add([&](PlayerItem*) { ++broken; });
    Obstacle("Trap", item->transform()->position() + Vector3(0, -2.5f, 0), true);
    // Looks after every frame and stops at the break, so the parts are measured while they still
    // have the speed they were given. At speed 20 the trap is about 7 frames away; 30 is only the
    // limit.
    for (int f = 0; f < 30 && !item->IsBroken(); ++f) Run(1);
    ASSERT_TRUE(item->IsBroken());
    EXPECT_EQ(broken, 1);
    // The rb taken earlier pointed to this body, so it must not be used from here on.
    EXPECT_EQ(item->GetComponent<Rigidbody>(), nullptr) << "the root's body is gone";
    for (Collider* part : item->_parts) {
        auto* body = part->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic());
        EXPECT_NEAR(body->velocity().y, -PlayerItem::PARTS_SPEED, 0.5f) << part->gameObject()->name();
    }
    // The camera stays with the root, which no longer falls.
    const float rootY = item->transform()->position().y;
    // Ten frames at the old speed would have carried the root more than 3 units down.
    Run(10);
    EXPECT_NEAR(item->transform()->position().y, rootY, 1e-3f);
    EXPECT_NEAR(cam->transform()->position().y - rootY, 12.0f, 1e-3f);
}

TEST_F(ShaftKitTest, ToSpeedEasesTheFallInAThirdOfASecond) {
    PlayerItem* item = Character({0, 0, 0});
    Run(1);
    item->ToSpeed(30.0f);
    // A tenth of a second, so the easing is still under way; the 0.3 s after it takes the total
    // past a third of a second.
    Run(6);
    EXPECT_GT(item->CurrentSpeed(), 20.0f);
    EXPECT_LT(item->CurrentSpeed(), 30.0f);
    RunSeconds(0.3f);
    EXPECT_NEAR(item->CurrentSpeed(), 30.0f, 1e-3f);
}

TEST_F(ShaftKitTest, TheGroundStripLaysTwentyLinesOfFourTilesWithThinGaps) {
    GameObject* go = GameObject::Create("Ground");
    auto* ground = go->AddComponent<GroundItem>();
    ground->_groundTilePrefab = GroundTileTemplate();
    Run(1);
    EXPECT_FLOAT_EQ(ground->ScaleTile(), 5.0f);
    // Twenty lines of four.
    ASSERT_EQ(ground->UsedTiles().size(), 80u);
    EXPECT_TRUE(ground->FreeTiles().empty()) << "the 50 made first were used, then 30 more";
    // X is where the next line would go: 20 lines x 5 units.
    EXPECT_FLOAT_EQ(ground->X(), 100.0f);
    // Four tiles of 5 centred on zero cover -10 to 10, which puts their middles here.
    const float zs[4] = {-7.5f, -2.5f, 2.5f, 7.5f};
    for (int i = 0; i < 4; ++i) {
        Transform* t = ground->UsedTiles()[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(t->localPosition().z, zs[i]);
        EXPECT_FLOAT_EQ(t->localPosition().x, 0.0f);
        // A tile is drawn 0.1 narrower than its 5-unit cell, and that leaves the gap.
        EXPECT_NEAR(t->localScale().x, 4.9f, 1e-4f);
    }
    EXPECT_FLOAT_EQ(ground->UsedTiles()[4]->localPosition().x, 5.0f);
}

// Whole matches, where the game builds the shaft and the figures itself. Fall() casts the current
// game and needs a loaded match.
struct FreeFallTest : Match {
    MiniGameData record = Record("FreeFall");
    FreeFallMiniGame* Fall() const { return static_cast<FreeFallMiniGame*>(game); }
};

TEST_F(FreeFallTest, FiguresWaitForTheStartThenFallAndSteer) {
    LoadMatch(2, record);
    const float y = Seat(0)->transform()->position().y;
    RunSeconds(1.0f);
    // At the usual speed of 20 one second of falling would show clearly here.
    EXPECT_NEAR(Seat(0)->transform()->position().y, y, 1e-3f) << "no fall during the countdown";
    game->StartGame();
    const float x = Seat(0)->transform()->position().x;
    Block(0)->OnChangeDirection.Invoke(Vector2(1, 0));
    RunSeconds(0.5f);
    EXPECT_LT(Seat(0)->transform()->position().y, y - 8.0f);
    EXPECT_GT(Seat(0)->transform()->position().x, x + 2.0f);
    // The direction stays as last sent, so the figure keeps pressing to the right and would pass
    // the wall if nothing held it.
    RunSeconds(1.0f);
    EXPECT_LE(Seat(0)->transform()->position().x, Fall()->_shaftHalfWidth + 0.2f) << "the walls hold";
}

TEST_F(FreeFallTest, ATrapBreaksTheFigureAndTheLastOneFallingWins) {
    StartMatch(3, record);
    int finishes = 0;
    Seat(1)->OnFinished.Add([&] { ++finishes; });
    Run(2);
    // A trap right under seat 2 only.
    GameObject* trap = ShaftKitTest::Obstacle("Trap", Seat(1)->transform()->position() + Vector3(0, -3.0f, 0), true);
    // Narrowed from the usual 6 units so that the neighbours fall past it.
    trap->GetComponent<BoxCollider>()->setSize({1.5f, 0.5f, 3.0f});
    RunSeconds(0.5f);
    // Read through Body, which still finds a figure after it has finished.
    EXPECT_TRUE(Body(1)->GetComponent<PlayerItem>()->IsBroken());
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(Checker().IsEndGame());
    Object::Destroy(trap);
    GameObject* trap2 = ShaftKitTest::Obstacle("Trap", Seat(0)->transform()->position() + Vector3(0, -3.0f, 0), true);
    trap2->GetComponent<BoxCollider>()->setSize({1.5f, 0.5f, 3.0f});
    RunSeconds(0.5f);
    ASSERT_TRUE(Checker().IsEndGame());
    // The last one falling comes first, then the others in reverse order of breaking: seat 1 broke
    // after seat 2.
    EXPECT_EQ(Places(), (std::vector<std::string>{"player3", "player1", "player2"}));
    EXPECT_EQ(finishes, 1);
}

TEST_F(FreeFallTest, AtTheCountdownTheDeeperPlacesHigher) {
    MiniGameData r = record;
    r.Seconds = 2;
    StartMatch(3, r);
    // No traps, so nobody breaks and depth alone decides the places.
    Fall()->_traps->SetGenerating(false);
    // Seat 3 dives all along, seat 1 steers all along, seat 2 half the time.
    Block(0)->OnChangeDirection.Invoke(Vector2(0.3f, 0));
    // Steering costs depth. For one second seat 1 steers on every frame, seat 2 on odd frames only
    // and seat 3 never. The last value sent to seat 2, at f = 59, is the steering one, so
    // afterwards it steers like seat 1 and keeps the lead it has gained.
    for (int f = 0; f < 60; ++f) {
        Block(1)->OnChangeDirection.Invoke(f % 2 ? Vector2(0.3f, 0) : Vector2());
        Run(1);
    }
    PlayUntilEnd(4.0f);
    ASSERT_TRUE(Checker().IsEndGame());
    EXPECT_EQ(Places(), (std::vector<std::string>{"player3", "player2", "player1"}));
}

TEST_F(FreeFallTest, AutoplayFallsEndWithEveryFigurePlaced) {
    // No extra check is passed: the series itself verifies that each match ends once with every
    // seat placed once, and that four-seat matches last 20 to 120 s.
    PlayAutoplaySeries(record, {2, 4}, {1, 2, 3});
}

}  // namespace
