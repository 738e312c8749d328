// The default figure in its clips' poses, seen from the side and the front, and fallen figures
// lying still after a hit, written to build/party/figure_*.png for a look.
#include <gtest/gtest.h>

#include <filesystem>

#include "PartyTestSupport.h"
#include "shared/party/BodyTemplate.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderServer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

using namespace party_test;
namespace fs = std::filesystem;

namespace {

struct Pose {
    const char* state;
    float at;  // normalised time in the clip
};

// Every clip at a moment where its limbs bend the most.
const Pose kPoses[] = {{"stay", 0.0f},   {"run", 0.0f},    {"run", 0.5f},   {"jump1", 0.0f}, {"slide", 0.5f},
                       {"win", 0.25f},   {"dance3", 0.0f}, {"dance5", 0.5f}, {"throw", 0.3f}, {"punch", 0.0f}};
constexpr float kSpacing = 1.1f;

struct FigurePosesRenderTest : PartyFixture {
    void SetUp() override {
        PartyFixture::SetUp();
        Player::SetSkinFactory(nullptr);
        Physics::Reset();
        PhysicsServer::Install();
        Screen::SetResolution(1280, 720);
        OpenHeadlessWindow(1280, 720);
        Engine::Get().AddServer(RenderServer::Install(Window::mode()));
    }
    void TearDown() override {
        PartyFixture::TearDown();
        Engine::Get().RemoveServer(RenderServer::Get());
        Physics::Reset();
    }

    static std::shared_ptr<Material> Paint(const char* hex) { return Material::Create(*Color::FromHex(hex)); }

    Camera* Stage(Vector3 camPos, Vector3 lookAt, float fov) {
        RenderSettings::ambientSkyColor = *Color::FromHex("#D3E0FA");
        RenderSettings::ambientGroundColor = *Color::FromHex("#C4A882");
        RenderSettings::ambientIntensity = 0.4f;
        RenderSettings::fog = false;
        GameObject* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition(camPos);
        cam->transform()->LookAt(lookAt);
        auto* camera = cam->AddComponent<Camera>();
        camera->fieldOfView = fov;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = *Color::FromHex("#8FD0F2");
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->setEulerAngles({50, 30, 0});
        sun->AddComponent<Light>()->intensity = 0.95f;

        GameObject* floor = GameObject::Create("Floor");
        floor->setLayer(LayerMask::NameToLayer("Ground"));
        floor->transform()->setPosition({0, -0.25f, 0});
        floor->AddComponent<BoxCollider>()->setSize({200, 0.5f, 200});
        floor->AddComponent<MeshFilter>(Mesh::Box({200, 0.5f, 200}));
        floor->AddComponent<MeshRenderer>(Paint("#B8A886"));
        // Lines every unit along x and z, to read the figures' directions against.
        for (int i = -12; i <= 12; ++i) {
            GameObject* line = GameObject::Create("LineX", floor->transform());
            line->transform()->setLocalPosition({static_cast<float>(i), 0.255f, 0});
            line->AddComponent<MeshFilter>(Mesh::Box({0.02f, 0.005f, 24}));
            line->AddComponent<MeshRenderer>(Paint("#8E7E5E"));
        }
        return camera;
    }

    static void Save(const char* file) {
        const fs::path out = fs::path(CP_BINARY_DIR) / "party";
        fs::create_directories(out);
        ImageData shot = RenderServer::Get()->CaptureScreen();
        ASSERT_EQ(shot.width, 1280);
        EXPECT_TRUE(shot.SavePNG((out / file).string()));
    }
};

// A marker on the floor in front of each figure, to read which way it faces.
void FrontMarker(Transform* at) {
    GameObject* m = GameObject::Create("Front");
    m->transform()->setPosition(at->position() + at->rotation() * Vector3(0, 0.02f, 0.45f));
    m->transform()->setRotation(at->rotation());
    m->AddComponent<MeshFilter>(Mesh::Box({0.12f, 0.03f, 0.3f}));
    m->AddComponent<MeshRenderer>(Material::Create(*Color::FromHex("#FF5A4E")));
}

TEST_F(FigurePosesRenderTest, EveryClipPoseFromTheSideAndTheFront) {
    if (!Window::hasGL()) GTEST_SKIP() << "no GL context";
    const int count = static_cast<int>(std::size(kPoses));
    const float mid = 0.5f * (count - 1) * kSpacing;
    const struct {
        const char* file;
        Vector3 cam;
    } views[] = {{"figure_poses_side.png", {mid, 1.2f, 12.5f}}, {"figure_poses_front.png", {mid, 1.2f, 12.5f}}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.file);
        SetUp();
        // For the side view the figures turn to face the screen's right; the first pose is on the left.
        const bool side = v.file == std::string("figure_poses_side.png");
        Stage(v.cam, {mid, 0.9f, 0}, 30.0f);
        for (int i = 0; i < count; ++i) {
            GameObject* fig = content::party::FigureTemplate().Instantiate();
            fig->transform()->setPosition({mid - (i - 0.5f * (count - 1)) * kSpacing, 0, 0});
            fig->transform()->setEulerAngles({0, side ? -90.0f : 0.0f, 0});
            FrontMarker(fig->transform());
            auto* anim = fig->GetComponent<Animator>();
            anim->Play(kPoses[i].state, 0, kPoses[i].at);
            anim->speed = 0.0f;
        }
        Run(3);
        Save(v.file);
        TearDown();
    }
}

TEST_F(FigurePosesRenderTest, FallenFiguresAtRest) {
    if (!Window::hasGL()) GTEST_SKIP() << "no GL context";
    Camera* camera = Stage({0, 4.2f, 5.2f}, {0, 0, 0}, 55.0f);
    const struct {
        Vector3 at;
        const char* pose;
        Vector3 source;  // from the body; zero for a death without a source
    } deaths[] = {{{-3, 0, -1.5f}, "stay", {0, 0.5f, 2}},  {{0, 0, -1.5f}, "stay", {0, 0.5f, -2}}, {{3, 0, -1.5f}, "run", {-2, 0, 0}},
                  {{-3, 0, 1.5f}, "punch", {0, 1, 2}},     {{0, 0, 1.5f}, "throw", {0, 1, -2}},   {{3, 0, 1.5f}, "run", {}}};
    std::vector<Player*> bodies;
    for (int i = 0; i < static_cast<int>(std::size(deaths)); ++i) {
        GameObject* go = content::party::BodyTemplate().Instantiate(deaths[i].at, Quaternion::identity());
        auto* p = go->GetComponent<Player>();
        p->Init(&Seats().Players[i % 4], nullptr);
        bodies.push_back(p);
    }
    Run(3);
    for (int i = 0; i < static_cast<int>(std::size(deaths)); ++i) {
        bodies[i]->GetRagdoll()->GetAnimator()->Play(deaths[i].pose, 0, 0.3f);
    }
    Run(2);
    for (int i = 0; i < static_cast<int>(std::size(deaths)); ++i) {
        if (deaths[i].source.sqrMagnitude() == 0.0f) {
            bodies[i]->Dead(nullptr);
            continue;
        }
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->setPosition(bodies[i]->transform()->position() + deaths[i].source);
        bodies[i]->Dead(ball->transform());
    }
    // No pictures while they fall: only the last one is looked at.
    camera->setEnabled(false);
    Run(8 * 60);
    camera->setEnabled(true);
    // Hits throw them far apart: bring each one back to its spot in the picture as it lies.
    for (int i = 0; i < static_cast<int>(std::size(deaths)); ++i) {
        Ragdoll* r = bodies[i]->GetRagdoll();
        for (PartRagdoll* part : r->Parts()) EXPECT_TRUE(part->GetRigidbody()->IsSleeping()) << i;
        Vector3 hips = r->transform()->Find(content::party::limbs::Hips)->position();
        r->transform()->setPosition(r->transform()->position() + Vector3(deaths[i].at.x - hips.x, 0, deaths[i].at.z - hips.z));
    }
    Run(1);
    Save("figure_fallen.png");
    // Closer, low over the floor: the front row as it lies.
    camera->transform()->setPosition({-1.5f, 1.4f, 4.6f});
    camera->transform()->LookAt(Vector3(-1.5f, 0.15f, 1.4f));
    Run(1);
    Save("figure_fallen_close.png");
}

}  // namespace
