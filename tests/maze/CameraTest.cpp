// The camera that keeps every player in view: where it wants to stand for one and for two
// targets, and how fast it closes in at two frame rates.
#include <cmath>

#include "MazeTestSupport.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

using namespace maze_test;

namespace {

constexpr float kFov = 40.0f;
constexpr float kAspect = 16.0f / 9.0f;

MultiTargetCamera& Rig(GameObject*& go) {
    go = GameObject::Create("Cam");
    go->AddComponent<Camera>()->fieldOfView = kFov;
    auto* cam = go->AddComponent<MultiTargetCamera>();
    cam->Pitch = 58.0f;
    cam->Yaw = 20.0f;
    cam->PaddingLeft = 1.0f;
    cam->PaddingRight = 3.0f;
    cam->PaddingUp = 4.0f;
    cam->PaddingDown = 2.0f;
    return *cam;
}

struct CameraTest : ::testing::Test {
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }
};

TEST_F(CameraTest, OneTargetIsFramedByTheMarginsAlone) {
    GameObject* go = nullptr;
    MultiTargetCamera& cam = Rig(go);
    const Vector3 player(4, 0, -7);
    const auto goal = cam.TargetPositionAndRotation({player}, kFov, kAspect);
    const Quaternion r = Quaternion::Euler(58.0f, 20.0f, 0.0f);
    const Vector3 p = Quaternion::Inverse(r) * player;
    const float v = kFov * 0.5f * Mathf::Deg2Rad;
    const float h = std::atan(std::tan(v) * kAspect);
    const float d = std::max((1.0f + 3.0f) / (2.0f * std::tan(h)), (4.0f + 2.0f) / (2.0f * std::tan(v)));
    const Vector3 expected = r * (p + Vector3((3.0f - 1.0f) / 2.0f, (4.0f - 2.0f) / 2.0f, -d));
    EXPECT_NEAR(Vector3::Distance(goal.Position, expected), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(goal.Rotation, r), 0.0f, 1e-3f);

    // Without margins it would stand on the player.
    cam.PaddingLeft = cam.PaddingRight = cam.PaddingUp = cam.PaddingDown = 0.0f;
    EXPECT_NEAR(Vector3::Distance(cam.TargetPositionAndRotation({player}, kFov, kAspect).Position, player), 0.0f, 1e-3f);
}

TEST_F(CameraTest, TwoPlayersFarApartPushItBackAndComingTogetherBringsItIn) {
    GameObject* go = nullptr;
    MultiTargetCamera& cam = Rig(go);
    cam.Yaw = 0.0f;
    const Quaternion r = Quaternion::Euler(58.0f, 0.0f, 0.0f);
    const float v = kFov * 0.5f * Mathf::Deg2Rad;
    const float h = std::atan(std::tan(v) * kAspect);
    auto backOff = [&](float apart) {
        const auto goal = cam.TargetPositionAndRotation({{-apart / 2, 0, 0}, {apart / 2, 0, 0}}, kFov, kAspect);
        return -(Quaternion::Inverse(r) * goal.Position).z;  // distance behind the players, in the camera frame
    };
    // Side by side along x: the left-right spread decides, (spread + margins) / 2 / tan(h) behind
    // the plane 3 units beyond them, which the hits' own spread already pays for.
    const float apart = 40.0f;
    const float t = std::tan(h);
    const float spread = apart + 2.0f * 3.0f * t + 1.0f + 3.0f;
    const float expected = spread * 0.5f / t - 3.0f;
    EXPECT_NEAR(backOff(apart), expected, 1e-2f);
    EXPECT_GT(backOff(apart), backOff(10.0f));
    EXPECT_GT(backOff(10.0f), backOff(2.0f));
}

TEST_F(CameraTest, ItClosesAFixedShareOfTheWayEachFrame) {
    struct Case {
        float fps, share;
    } cases[] = {{60.0f, 0.0135f}, {30.0f, 0.049f}};
    for (const Case& c : cases) {
        const Vector3 from(0, 10, 0), to(100, 10, 0);
        const Vector3 once = MultiTargetCamera::SmoothStep(from, to, 0.19f, 1.0f / c.fps);
        EXPECT_NEAR(once.x / 100.0f, c.share, 0.0005f) << c.fps << " fps";
        // Starting from rest every frame: the share does not grow as the camera gets going.
        const Vector3 twice = MultiTargetCamera::SmoothStep(once, to, 0.19f, 1.0f / c.fps);
        EXPECT_NEAR((twice.x - once.x) / (100.0f - once.x), c.share, 0.0005f) << c.fps << " fps";
    }
    // About 56 % of the way in one second at 60 fps.
    Vector3 at(0, 0, 0);
    for (int f = 0; f < 60; ++f) at = MultiTargetCamera::SmoothStep(at, {100, 0, 0}, 0.19f, 1.0f / 60.0f);
    EXPECT_NEAR(at.x, 56.0f, 1.0f);
}

TEST_F(CameraTest, InTheSceneItFollowsItsTargetsEveryFrameAndTurnsAtOnce) {
    GameObject* go = nullptr;
    MultiTargetCamera& cam = Rig(go);
    go->transform()->setPosition({0, 50, -50});
    GameObject* target = GameObject::Create("Target");
    target->transform()->setPosition({10, 0, 10});
    Engine::Get().Frame(1.0f / 60.0f);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 50, -50)) << "no targets, no move";
    cam.AddedTarget(target);
    const Vector3 goal = cam.TargetPositionAndRotation({target->transform()->position()}, kFov,
                                                       go->GetComponent<Camera>()->aspect()).Position;
    const Vector3 before = go->transform()->position();
    Engine::Get().Frame(1.0f / 60.0f);
    const Vector3 after = go->transform()->position();
    EXPECT_NEAR(Vector3::Distance(after, before) / Vector3::Distance(goal, before), 0.0135f, 0.0005f);
    EXPECT_NEAR(Quaternion::Angle(go->transform()->rotation(), Quaternion::Euler(58.0f, 20.0f, 0.0f)), 0.0f, 1e-2f);
}

// Shares of the picture stay free beyond the paddings however far the targets spread, also when
// a lens shift (the seat-block framing sets one) slides the picture off the view axis.
TEST_F(CameraTest, PictureSharesStayFreeWithOrWithoutALensShift) {
    Screen::SetResolution(1280, 720);
    GameObject* go = nullptr;
    MultiTargetCamera& cam = Rig(go);
    cam.Yaw = 0.0f;
    cam.PaddingLeft = cam.PaddingRight = cam.PaddingUp = cam.PaddingDown = 0.0f;
    cam.ShareLeft = 0.2f;
    cam.ShareRight = 0.1f;
    cam.ShareUp = 0.25f;
    cam.ShareDown = 0.05f;
    auto* camera = go->GetComponent<Camera>();
    for (const Vector2 shift : {Vector2(0, 0), Vector2(0.3f, -0.2f), Vector2(-0.25f, 0.15f)})
        for (float apart : {4.0f, 40.0f, 400.0f})
            for (const bool across : {true, false}) {
                SCOPED_TRACE(std::to_string(apart) + (across ? " across" : " deep") + " shift " + std::to_string(shift.x) +
                             "," + std::to_string(shift.y));
                const std::vector<Vector3> targets =
                    across ? std::vector<Vector3>{{-apart / 2, 0, 0}, {apart / 2, 0, 0}} : std::vector<Vector3>{{0, 0, 0}, {0, 0, apart}};
                camera->lensShift = shift;
                const auto goal = cam.TargetPositionAndRotation(targets, kFov, camera->aspect(), shift);
                go->transform()->SetPositionAndRotation(goal.Position, goal.Rotation);
                float minX = 1, maxX = 0, minY = 1, maxY = 0;
                for (const Vector3& t : targets) {
                    const Vector3 s = camera->WorldToScreenPoint(t);
                    minX = std::min(minX, s.x / 1280.0f), maxX = std::max(maxX, s.x / 1280.0f);
                    minY = std::min(minY, s.y / 720.0f), maxY = std::max(maxY, s.y / 720.0f);
                }
                EXPECT_GE(minX, 0.2f - 1e-3f);
                EXPECT_LE(maxX, 0.9f + 1e-3f);
                EXPECT_GE(minY, 0.05f - 1e-3f);
                EXPECT_LE(maxY, 0.75f + 1e-3f);
                // No more room kept than asked for along the spread that decides.
                if (across) EXPECT_GT(maxX - minX, 0.5f);
                else EXPECT_GT(maxY - minY, 0.4f);
            }
}

}  // namespace
