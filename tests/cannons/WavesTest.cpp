// The cannon waves: timing, sizes, placement on the circle, one ball per cannon, and the pool of
// eight that never grows.
#include <cmath>

#include "CannonsTestSupport.h"

using namespace cannons_test;

namespace {

struct WavesTest : CannonsMatch {
    // No players and no countdown: the waves run on undisturbed.
    void StartEmpty() { StartMatch(0, CannonsRecord(false)); }
    // Each cannon of the wave on the circle, turned so that its right points outward.
    void ExpectOnTheCircle() const {
        const Vector3 centre = spawner->transform()->position();
        for (const auto& ref : spawner->SpawnCannons()) {
            Cannon* c = ref.get();
            ASSERT_NE(c, nullptr);
            const Vector3 offset = c->transform()->position() - centre;
            EXPECT_NEAR(offset.magnitude(), 10.0f, 1e-3f);
            EXPECT_NEAR(offset.y, 0.0f, 1e-5f);
            EXPECT_NEAR(Vector3::Dot(c->transform()->right(), offset.normalized()), 1.0f, 1e-4f);
            // Whole-degree angles only.
            const float deg = std::atan2(offset.z, offset.x) * Mathf::Rad2Deg;
            EXPECT_NEAR(deg, std::round(deg), 2e-2f);
        }
    }
    // Risen cannons hold their muzzle point between themselves and the centre.
    void ExpectMuzzlesInward() const {
        const Vector3 centre = spawner->transform()->position();
        for (const auto& ref : spawner->SpawnCannons()) {
            Transform* muzzle = ref->transform()->Find("Model/BulletSpawn");
            ASSERT_NE(muzzle, nullptr);
            const Vector3 m = muzzle->position() - centre;
            EXPECT_LT(std::sqrt(m.x * m.x + m.z * m.z), 9.0f);
            EXPECT_NEAR(m.y, content::cannons::MUZZLE_HEIGHT, 1e-3f);
        }
    }
    static int Active(const std::vector<Cannon*>& cannons) {
        int n = 0;
        for (auto* c : cannons) n += c->gameObject()->activeInHierarchy() ? 1 : 0;
        return n;
    }
};

TEST_F(WavesTest, WaveSizesGrowByOneUpToEightAndThePoolNeverGrows) {
    StartEmpty();
    Run(1);
    ASSERT_EQ(AllCannons(spawner).size(), 8u) << "the pool is built on the first frame";
    EXPECT_EQ(Active(AllCannons(spawner)), 0);

    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8, 8};
    float t = 0.0f;
    for (int wave = 0; wave < 12; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave + 1));
        // Just after the spawn at 0.5 + 4k s.
        const float spawnAt = 0.5f + 4.0f * wave + 0.1f;
        RunSeconds(spawnAt - t);
        t = spawnAt;
        EXPECT_EQ(spawner->Wave(), wave + 1);
        EXPECT_EQ(spawner->GetCountCannons(), expected[wave]);
        EXPECT_EQ(static_cast<int>(spawner->SpawnCannons().size()), expected[wave]);
        EXPECT_EQ(Active(AllCannons(spawner)), expected[wave]);
        EXPECT_EQ(AllCannons(spawner).size(), 8u);
        ExpectOnTheCircle();
        // Just after the end of the wave at 2.5 + 4k s the list is empty; the cannons sink.
        RunSeconds(1.0f);
        ExpectMuzzlesInward();
        RunSeconds(1.1f);
        t += 2.1f;
        EXPECT_TRUE(spawner->SpawnCannons().empty());
        RunSeconds(1.0f);
        t += 1.0f;
        EXPECT_EQ(Active(AllCannons(spawner)), 0) << "the hide animation switched them off";
    }
    EXPECT_EQ(AllCannons(spawner).size(), 8u);
}

TEST_F(WavesTest, EachCannonFiresOneBallAtTheCentreHalfASecondAfterItRose) {
    StartEmpty();
    RunSeconds(0.5f + content::cannons::SHOW_SECONDS + 0.3f);  // risen, not fired yet
    ASSERT_EQ(spawner->SpawnCannons().size(), 1u);
    Cannon* cannon = spawner->SpawnCannons()[0].get();
    EXPECT_TRUE(LiveBullets().empty());
    RunSeconds(0.3f);
    auto balls = LiveBullets();
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_TRUE(balls[0]->gameObject()->CompareTag("Bullet"));
    const Vector3 toCentre = -cannon->transform()->right();
    EXPECT_NEAR(Vector3::Dot(balls[0]->Direction(), toCentre), 1.0f, 1e-4f);
    // 0.08 units per physics step, at the muzzle's height.
    const Vector3 p0 = balls[0]->transform()->position();
    const long long s0 = Engine::Get().fixedStepCount();
    Run(30);
    const float steps = static_cast<float>(Engine::Get().fixedStepCount() - s0);
    const Vector3 p1 = balls[0]->transform()->position();
    EXPECT_NEAR((p1 - p0).magnitude(), 0.08f * steps, 0.02f);
    EXPECT_NEAR(p1.y, content::cannons::MUZZLE_HEIGHT, 1e-3f);
    // No second ball from the same cannon in this wave.
    RunSeconds(0.8f);
    EXPECT_EQ(LiveBullets().size(), 1u);
}

TEST_F(WavesTest, BallsThatMissFlyOnUntilTheWallAndVanish) {
    StartEmpty();
    RunSeconds(3.0f);  // one ball from wave 1 in flight
    ASSERT_EQ(LiveBullets().size(), 1u);
    Bullet* ball = LiveBullets()[0];
    Ref<Bullet> ref(ball);
    // Across the arena: from ~8.8 on one side to the wall 12.6 on the other at ~4.8 units/s.
    float lastDistance = 0;
    for (int i = 0; i < 6 * 60 && ref; ++i) {
        const Vector3 p = ball->transform()->position();
        lastDistance = std::sqrt(p.x * p.x + p.z * p.z);
        Run(1);
    }
    EXPECT_FALSE(ref) << "the ball vanished";
    EXPECT_GT(lastDistance, 11.5f) << "at the rim, not on the way";
    // It pops where it burst, and the pop clears itself away.
    GameObject* burst = GameObject::Find("Burst");
    ASSERT_NE(burst, nullptr);
    EXPECT_GT(std::sqrt(burst->transform()->position().x * burst->transform()->position().x +
                        burst->transform()->position().z * burst->transform()->position().z),
              11.5f);
    RunSeconds(0.5f);
    EXPECT_EQ(GameObject::Find("Burst"), nullptr);
}

TEST_F(WavesTest, AGameEndingBetweenRiseAndShotFiresNoMoreBalls) {
    StartMatch(2, CannonsRecord(false));
    // Risen at 1.1 s, the shot due at 1.6 s.
    RunSeconds(0.5f + content::cannons::SHOW_SECONDS + 0.2f);
    ASSERT_EQ(spawner->SpawnCannons().size(), 1u);
    Checker().PlayerToFinished("player1");
    ASSERT_TRUE(Checker().IsEndGame());
    RunSeconds(1.0f);
    EXPECT_TRUE(LiveBullets().empty());
}

TEST_F(WavesTest, TheEndOfTheGameHidesTheWaveAndStopsTheSpawner) {
    StartMatch(2, CannonsRecord(false));
    RunSeconds(0.7f);
    ASSERT_EQ(spawner->SpawnCannons().size(), 1u);
    Checker().PlayerToFinished("player1");
    EXPECT_TRUE(Checker().IsEndGame());
    EXPECT_EQ(endMenus.size(), 1u);
    EXPECT_TRUE(spawner->SpawnCannons().empty());
    EXPECT_FALSE(spawner->IsInvoking());
    RunSeconds(10.0f);
    EXPECT_EQ(spawner->Wave(), 1);
    int active = 0;
    for (auto* c : AllCannons(spawner)) active += c->gameObject()->activeInHierarchy() ? 1 : 0;
    EXPECT_EQ(active, 0);
}

TEST_F(WavesTest, ABallVanishesAtItsFirstTouchOfAnything) {
    using content::cannons::BulletTemplate;
    using content::cannons::MUZZLE_HEIGHT;
    struct Case {
        const char* name;
        Vector3 from, direction;
        std::function<Ref<Bullet>()> obstacle;  // built before the ball flies; a second ball, if any
    } cases[] = {
        {"the rim wall", {0, MUZZLE_HEIGHT, 9.0f}, {0, 0, 1}, [] { return Ref<Bullet>(); }},
        {"a risen cannon", {-3.0f, MUZZLE_HEIGHT, 0}, {1, 0, 0},
         [this] {
             Cannon* c = content::cannons::CannonTemplate().Instantiate({0, 0, 0}, Quaternion::identity())->GetComponent<Cannon>();
             c->_bulletPrefab = Prefab();  // it shows, but keeps its own ball out of this
             RunSeconds(content::cannons::SHOW_SECONDS + 0.1f);
             return Ref<Bullet>();
         }},
        {"another ball", {-3.0f, MUZZLE_HEIGHT, 0}, {1, 0, 0},
         [] {
             auto* b = BulletTemplate().Instantiate({3.0f, MUZZLE_HEIGHT, 0}, Quaternion::identity())->GetComponent<Bullet>();
             b->Init({-1, 0, 0});
             return Ref<Bullet>(b);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        LoadMatch(0, CannonsRecord(false));  // the arena without waves
        Ref<Bullet> other = c.obstacle();
        auto* ball = BulletTemplate().Instantiate(c.from, Quaternion::identity())->GetComponent<Bullet>();
        ball->Init(c.direction);
        Ref<Bullet> ref(ball);
        Run(2);
        EXPECT_TRUE(ref) << "untouched at the start";
        RunSeconds(2.0f);
        EXPECT_FALSE(ref);
        EXPECT_FALSE(other);
        TearDown();
    }
}

TEST_F(WavesTest, ShowBringsAPooledCannonBackToFireAgain) {
    StartEmpty();
    RunSeconds(4.0f);  // wave 1 has come and gone
    Cannon* cannon = nullptr;
    for (auto* c : AllCannons(spawner))
        if (!c->gameObject()->activeSelf()) cannon = c;
    ASSERT_NE(cannon, nullptr);
    spawner->Stop();
    RunSeconds(6.0f);
    ASSERT_TRUE(LiveBullets().empty());
    cannon->Show();
    EXPECT_TRUE(cannon->gameObject()->activeSelf());
    RunSeconds(content::cannons::SHOW_SECONDS + Cannon::SHOOT_DELAY + 0.1f);
    EXPECT_EQ(LiveBullets().size(), 1u);
    cannon->Hide();
    RunSeconds(content::cannons::HIDE_SECONDS + 0.1f);
    EXPECT_FALSE(cannon->gameObject()->activeSelf());
}

TEST_F(WavesTest, ACannonWithoutItsBallTemplateLogsAndFiresNothing) {
    std::vector<std::string> errors;
    Callback<void(std::string_view, std::string_view, LogKind)> hook(
        [&](std::string_view text, std::string_view, LogKind kind) {
            if (kind == LogKind::Error) errors.emplace_back(text);
        });
    Application::logMessageReceived.Add(hook);
    StartEmpty();
    Run(1);
    for (auto* c : AllCannons(spawner)) c->_bulletPrefab = Prefab();
    RunSeconds(2.0f);
    Application::logMessageReceived.Remove(hook);
    EXPECT_TRUE(LiveBullets().empty());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Cannon.Shoot"), std::string::npos);
}

}  // namespace
