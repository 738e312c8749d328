// The roulette arena: the plain party arena with the roulette's plinth at the centre, the prize on
// show floating above it, and the four seats' stands between the figures and the roulette.
#include "minigames/MiniGameModule.h"
#include "minigames/coins/CoinsScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "shared/party/ArenaShell.h"
#include "shared/party/BodyTemplate.h"
#include "shared/party/MatchScaffold.h"
#include "shared/scenes/SceneKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "minigames/coins/CoinsMiniGame.h"
#include "minigames/coins/Roulette.h"
#include "minigames/coins/RouletteElement.h"
#include "minigames/coins/StandWithButton.h"

using namespace engine;
using scenekit::Hex;
using scenekit::Visual;

namespace MiniGame::Coins {
namespace {

constexpr float kSpinSeconds = 3.0f;
constexpr float PRIZE_SCALE = 1.7f;

// Every prize turns slowly about its own upright axis, so its shape reads from every seat.
std::shared_ptr<AnimatorController> PrizeSpinController() {
    // Built on the first call and shared by all prizes afterwards.
    static const auto ctrl = [] {
        auto clip = AnimationClip::Create("spin");
        // One turn takes 3 s, on average 120 degrees a second, and the last pose looks the same as
        // the first, so repeating it shows no jump. The path "Model" has to match the child that
        // PrizeTemplate creates.
        clip->SetEulerKeys("Model", {{0, {0, 0, 0}}, {kSpinSeconds * 0.5f, {0, 180, 0}}, {kSpinSeconds, {0, 360, 0}}});
        clip->setLength(kSpinSeconds);
        auto c = std::make_shared<AnimatorController>("Prize");
        c->AddState("spin", clip, true);
        return c;
    }();
    return ctrl;
}

// The button sinks, springs back and its ring lights up three times.
std::shared_ptr<AnimatorController> StandController() {
    static const auto ctrl = [] {
        auto alarm = AnimationClip::Create("alarm");
        // "Button" and "Glow" are the part names given in BuildStand, and a rename there must be
        // repeated here. The keys set the local position outright, so the rest height of 1.0 also
        // has to agree with the one in BuildStand.
        alarm->SetPositionKeys("Button", {{0, {0, 1.0f, 0}}, {0.08f, {0, 0.93f, 0}}, {0.3f, {0, 1.0f, 0}}},
                               CurveInterpolation::Smooth);
        alarm->SetScaleKeys("Button", {{0, {1, 1, 1}}, {0.08f, {1.15f, 0.6f, 1.15f}}, {0.3f, {1, 1, 1}}},
                            CurveInterpolation::Smooth);
        // Lit from 0 to 0.15, 0.3 to 0.45 and 0.6 to 0.75 s. The last key leaves the ring dark
        // before the clip ends at 0.8 s.
        alarm->SetActiveKeys("Glow", {{0, true}, {0.15f, false}, {0.3f, true}, {0.45f, false}, {0.6f, true}, {0.75f, false}});
        alarm->setLength(0.8f);
        auto idle = AnimationClip::Create("idle");
        // Idle sets everything the alarm animates, so the stand comes back to a raised button and
        // a dark ring.
        idle->SetActiveKeys("Glow", {{0, false}});
        idle->SetPositionKeys("Button", {{0, {0, 1.0f, 0}}});
        idle->SetScaleKeys("Button", {{0, {1, 1, 1}}});
        auto c = std::make_shared<AnimatorController>("Stand");
        c->AddTrigger("alarm");
        c->AddState("idle", idle, true);
        c->AddState("alarm", alarm, false);
        // Leaves at the end of the clip, so the third flash is not cut short.
        c->AddTransition("alarm", "idle").ExitTime(1.0f);
        c->AddAnyStateTransition("alarm").If("alarm");
        return c;
    }();
    return ctrl;
}

// Creates one child placed in the parent's local space. Mesh and material come in as shared
// pointers so that many parts can be given the same ones, and the object is returned for callers
// that need to hide it or reach its renderer.
GameObject* Part(Transform* parent, const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m,
                 Vector3 pos, Vector3 euler = Vector3::zero(), Vector3 scale = Vector3::one()) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setLocalPosition(pos);
    go->transform()->setLocalEulerAngles(euler);
    go->transform()->setLocalScale(scale);
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>(m);
    return go;
}

// The meshes and materials of all prize kinds in one place. L() constructs them on first use, and
// prizes of the same kind then share them.
struct PrizeLooks {
    std::shared_ptr<Material> gold = Material::Create(Hex("#FFC43D"));
    std::shared_ptr<Material> goldDark = Material::Create(Hex("#E89B1C"));
    std::shared_ptr<Material> gem = Material::Create(Hex("#3DE0E0"));
    std::shared_ptr<Material> gemDark = Material::Create(Hex("#1FA7C9"));
    std::shared_ptr<Material> bomb = Material::Create(Hex("#2B2A5C"));
    std::shared_ptr<Material> fuse = Material::Create(Hex("#C98F5E"));
    std::shared_ptr<Material> spark = Material::Create(Hex("#FF5A4E"));
    std::shared_ptr<Material> shine = Material::Create(Hex("#FFFFFF"));
    std::shared_ptr<Mesh> coin = Mesh::Cylinder(0.42f, 0.12f, 28);
    // Narrower than the coin but thicker, 0.14 against 0.12, so it stands 0.01 proud on both sides
    // and shows as a darker disc front and back.
    std::shared_ptr<Mesh> coinFace = Mesh::Cylinder(0.3f, 0.14f, 24);
    std::shared_ptr<Mesh> gemTop = Mesh::Cone(0.45f, 0.3f, 8);
    std::shared_ptr<Mesh> gemBottom = Mesh::Cone(0.45f, 0.6f, 8);
    std::shared_ptr<Mesh> bombBody = Mesh::Sphere(0.45f, 20, 14);
    std::shared_ptr<Mesh> bombCap = Mesh::Cylinder(0.14f, 0.14f, 12);
    std::shared_ptr<Mesh> fuseRod = Mesh::Cylinder(0.04f, 0.25f, 8);
    std::shared_ptr<Mesh> sparkBall = Mesh::Sphere(0.09f, 10, 8);
    std::shared_ptr<Mesh> shineBall = Mesh::Sphere(0.08f, 8, 6);
};

const PrizeLooks& L() {
    static const PrizeLooks looks;
    return looks;
}

// An upright coin facing +z, centred at pos.
void Coin(Transform* parent, Vector3 pos) {
    Part(parent, "Coin", L().coin, L().gold, pos, {90, 0, 0});
    Part(parent, "Face", L().coinFace, L().goldDark, pos, {90, 0, 0});
}

// Adds the parts for one kind under the model. The names have to match the prize table in
// BuildMatch: an unknown kind adds nothing, which leaves a prize that still carries its score but
// cannot be seen.
void BuildPrizeModel(Transform* model, const std::string& kind) {
    if (kind == "coin") {
        Coin(model, Vector3::zero());
    } else if (kind == "pair") {
        // The centres are 0.1 apart in depth, so where the two coins overlap their faces do not
        // lie in the same plane.
        Coin(model, {-0.28f, -0.12f, 0.05f});
        Coin(model, {0.28f, 0.12f, -0.05f});
    } else if (kind == "stack") {
        for (int i = 0; i < 4; ++i) {
            // The discs lie flat at heights -0.3, -0.17, -0.04 and 0.09. The step of 0.13 is just
            // over the 0.12 thickness, so they do not cut into each other, and alternating shades
            // tell them apart.
            Part(model, "Disc", L().coin, i % 2 ? L().goldDark : L().gold, {0, -0.3f + 0.13f * static_cast<float>(i), 0});
        }
        // The upright coin reaches down to 0.38 - 0.42 = -0.04, below the top of the pile at 0.15,
        // so it looks planted in the stack instead of hovering.
        Coin(model, {0, 0.38f, 0});
    } else if (kind == "gem") {
        Part(model, "Crown", L().gemTop, L().gem, {0, 0.05f, 0});
        // The half turn about x points the longer cone downwards, under the short crown.
        Part(model, "Point", L().gemBottom, L().gemDark, {0, 0.05f, 0}, {180, 0, 0});
        Part(model, "Shine", L().shineBall, L().shine, {-0.14f, 0.22f, 0.2f});
    } else if (kind == "bomb") {
        Part(model, "Body", L().bombBody, L().bomb, Vector3::zero());
        Part(model, "Cap", L().bombCap, L().bomb, {0, 0.46f, 0});
        // Leaning 20 degrees towards +x puts the rod's upper end near (0.09, 0.74), inside the
        // spark ball placed at (0.1, 0.76).
        Part(model, "Fuse", L().fuseRod, L().fuse, {0.05f, 0.62f, 0}, {0, 0, -20});
        Part(model, "Spark", L().sparkBall, L().spark, {0.1f, 0.76f, 0});
        Part(model, "Shine", L().shineBall, L().shine, {-0.16f, 0.2f, 0.32f});
    }
}

// Builds one stand with its base at the root's origin. The static meshes and materials are made
// once and shared by all stands.
GameObject* BuildStand(Transform* parent) {
    static const auto wood = Material::Create(Hex("#7B61FF"));
    static const auto top = Material::Create(Hex("#A996FF"));
    static const auto rim = Material::Create(Hex("#2B2A5C"));
    static const auto glow = Material::Create(Hex("#FFF1D6"));
    static const auto body = Mesh::RoundedBox({1.3f, 0.9f, 0.8f}, 0.15f);
    static const auto slab = Mesh::RoundedBox({1.45f, 0.14f, 0.95f}, 0.06f);
    static const auto ring = Mesh::Cylinder(0.42f, 0.08f, 28);
    static const auto glowRing = Mesh::Cylinder(0.5f, 0.06f, 28);
    static const auto button = Mesh::Cylinder(0.33f, 0.16f, 28);

    GameObject* root = GameObject::Create("Stand", parent);
    Part(root->transform(), "Body", body, wood, {0, 0.45f, 0});
    Part(root->transform(), "Top", slab, top, {0, 0.92f, 0});
    Part(root->transform(), "Ring", ring, rim, {0, 1.0f, 0});
    // Its radius of 0.5 exceeds the dark ring's 0.42, so when lit it shows as a band around it.
    GameObject* g = Part(root->transform(), "Glow", glowRing, glow, {0, 0.99f, 0});
    g->SetActive(false);
    // The button gets a material of its own, unlike the shared ones above, so a colour set on it
    // does not spread to the other stands.
    GameObject* b = Part(root->transform(), "Button", button, Material::Create(Color::white()), {0, 1.0f, 0});
    auto* stand = root->AddComponent<StandWithButton>();
    stand->_button = b->GetComponent<MeshRenderer>();
    root->AddComponent<Animator>()->setRuntimeAnimatorController(StandController());
    return root;
}

// The plinth under the prize: a drum with a ring of bulbs that glow in the roulette's colours.
void BuildPlinth() {
    static const auto drum = Material::Create(Hex("#5B3F9E"));
    static const auto band = Material::Create(Hex("#FFC43D"));
    static const auto top = Material::Create(Hex("#FFF1D6"));
    static const auto bulbA = Material::Create(Hex("#FF8A6E"));
    static const auto bulbB = Material::Create(Hex("#FFF1D6"));
    GameObject* plinth = GameObject::Create("Plinth");
    Part(plinth->transform(), "Drum", Mesh::Cylinder(1.3f, 1.0f, 32), drum, {0, 0.5f, 0});
    Part(plinth->transform(), "Band", Mesh::Cylinder(1.36f, 0.14f, 32), band, {0, 0.82f, 0});
    Part(plinth->transform(), "Top", Mesh::Cylinder(1.15f, 0.06f, 32), top, {0, 1.02f, 0});
    auto bulb = Mesh::Sphere(0.1f, 10, 8);
    constexpr int kBulbs = 12;
    for (int i = 0; i < kBulbs; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kBulbs;
        // Twelve bulbs stand 30 degrees apart, and the even count keeps the two colours
        // alternating where the circle closes. At 1.33 from the axis, with a radius of 0.1, they
        // sit partly sunk into the drum of radius 1.3.
        Part(plinth->transform(), "Bulb", bulb, i % 2 ? bulbA : bulbB, {std::cos(a) * 1.33f, 0.5f, std::sin(a) * 1.33f});
    }
}

void BuildMatch(Camera* camera) {
    std::vector<Vector3> points;
    for (int i = 0; i < 4; ++i) points.push_back(SeatPoint(i));
    // The plinth with the prize floating over it, between the four seats.
    content::party::MatchView view{.camera = camera, .playSpace = content::party::DiscOutline(Vector3::zero(), STAND_RADIUS)};
    // The disc only follows the circle of the stands, so a point one unit above the prize is added
    // to bring the floating prize into the play space.
    view.playSpace.push_back({0, DISPLAY_HEIGHT + 1.0f, 0});
    GameObject* root = content::party::BuildMatchScaffold("CoinsMiniGame", points, view).root;

    GameObject* rouletteGo = GameObject::Create("Roulette", root->transform());
    rouletteGo->transform()->setPosition({0, DISPLAY_HEIGHT, 0});
    // Coins come often, the big prizes and the bomb once each.
    const struct { const char* kind; int score; } prizes[] = {
        {"coin", 1}, {"coin", 1}, {"pair", 2}, {"stack", 3}, {"gem", 5}, {"bomb", -3},
    };
    std::vector<Ref<RouletteElement>> elements;
    for (const auto& p : prizes) {
        // Parented to the roulette, so the prizes take their place from its height above the
        // plinth.
        GameObject* go = PrizeTemplate(p.kind, p.score).Instantiate(rouletteGo->transform());
        elements.emplace_back(go->GetComponent<RouletteElement>());
    }
    auto* roulette = rouletteGo->AddComponent<Roulette>();
    roulette->_elements = elements;

    auto* game = root->AddComponent<CoinsMiniGame>();
    game->_roulette = roulette;
    game->_playerAnimator = content::party::FigureAnimatorController();
    for (int i = 0; i < 4; ++i) {
        const Vector3 seat = SeatPoint(i);
        // Puts the stand on the same bearing as its seat but at STAND_RADIUS. Dropping y first
        // keeps the direction level, so a raised seat point could not pull the stand off its
        // circle.
        const Vector3 at = Vector3(seat.x, 0, seat.z).normalized() * STAND_RADIUS;
        GameObject* go = StandTemplate().Instantiate(at, Quaternion::identity(), root->transform());
        go->setName("Stand" + std::to_string(i + 1));
        go->transform()->LookAt(Vector3::zero());
        auto* stand = go->GetComponent<StandWithButton>();
        // GetStand compares this with the player's id, so index 0 must be "player1". With a
        // mismatch a press would still score, but no stand would react.
        stand->_playerId = "player" + std::to_string(i + 1);
        game->_stands.push_back(stand);
    }
}

}  // namespace

Vector3 SeatPoint(int seat) {
    // Seats 1..4: bottom-left, bottom-right, top-right, top-left; the camera looks along +z.
    static constexpr float kSide[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Wraps any seat number into 0..3, negative ones included: -1 % 4 is -1 in C++, and adding 4
    // gives 3.
    const int i = ((seat % 4) + 4) % 4;
    // The factor is 1 / sqrt(2), so a corner at (d, d) lies SEAT_RADIUS from the centre and not
    // further out.
    const float d = SEAT_RADIUS * 0.70710678f;
    return {kSide[i][0] * d, 0.0f, kSide[i][1] * d};
}

Prefab PrizeTemplate(const char* kind, int score) {
    // The builder lambda keeps its own copy of the text, because it can run after the caller's
    // pointer has stopped being valid.
    const std::string k = kind;
    return Prefab("Prize_" + k, [k, score](Transform* parent) {
        GameObject* root = GameObject::Create("Prize_" + k, parent);
        root->AddComponent<RouletteElement>()->_score = score;
        // The shape hangs on a child so that the spin and the scale act on "Model" alone and leave
        // the root's own transform free for placing the prize.
        GameObject* model = GameObject::Create("Model", root->transform());
        model->transform()->setLocalScale(Vector3::one() * PRIZE_SCALE);
        BuildPrizeModel(model->transform(), k);
        root->AddComponent<Animator>()->setRuntimeAnimatorController(PrizeSpinController());
        return root;
    });
}

const Prefab& StandTemplate() {
    // One prefab serves all four stands, and the returned reference stays valid because the object
    // is static.
    static const Prefab prefab("Stand", [](Transform* parent) { return BuildStand(parent); });
    return prefab;
}

// The shell has to come first, since it returns the camera that the match scaffold is given.
void BuildCoinsScene(Scene&) {
    Camera* camera = content::party::BuildArenaShell();
    BuildPlinth();
    BuildMatch(camera);
}

}  // namespace MiniGame::Coins

// The brain slot stays empty because CoinsMiniGame creates its own brains, which need the match's
// roulette. The four spawn points correspond to the four seats laid out in BuildMatch.
MiniGameModule CoinsModule() {
    return {.name = "Coins",
            .buildScene = &MiniGame::Coins::BuildCoinsScene,
            .controlType = UserControlType::TAP_BUTTON,
            .spawnPoints = 4,
            .autoplayBrain = {}};
}
