// The memory arena: the sample figures stand in the middle; each seat's white figure stands
// between its body and the middle, on its own small pedestal.
#include "minigames/MiniGameModule.h"
#include "minigames/remember/RememberScene.h"

#include <string>
#include <vector>

#include "shared/party/ArenaShell.h"
#include "shared/party/MatchScaffold.h"
#include "shared/scenes/SceneKit.h"
#include "shared/skins/SkinBodies.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "minigames/remember/RememberMiniGame.h"
#include "party/Player.h"
#include "skins/SkinView.h"

using namespace engine;
using scenekit::Hex;
using scenekit::Visual;

namespace MiniGame::Remember {
namespace {

constexpr const char* kModelBody = "buddy";
constexpr float kSampleScale = 1.7f;
constexpr float kSeatScale = 1.3f;

// A figure of the models' body below parent, facing the camera (which looks along +z).
GameObject* Figure(const char* name, Transform* parent, Vector3 at, float scale) {
    GameObject* holder = GameObject::Create(name, parent);
    holder->transform()->setPosition(at);
    holder->transform()->setEulerAngles({0, 180, 0});
    SkinView* view = content::skins::SkinBody(kModelBody).Instantiate(holder->transform());
    if (view) view->transform()->setLocalScale(Vector3::one() * scale);
    return holder;
}

std::vector<SkinColorsData> Slots() {
    // Slots of the body, in the order they are set; four clearly different candidates each.
    return {
        {"Cap", {Hex("#FF5A4E"), Hex("#3FA2FF"), Hex("#FFC43D"), Hex("#35D08A")}},
        {"Head", {Hex("#F6DCC8"), Hex("#8C5A3C"), Hex("#FFB3C7"), Hex("#C9D2E3")}},
        {"Body", {Hex("#35D08A"), Hex("#FF8A3D"), Hex("#7B61FF"), Hex("#FF5A4E")}},
        {"Hands", {Hex("#FFC43D"), Hex("#FF5A4E"), Hex("#3FA2FF"), Hex("#2B2A5C")}},
        {"Feet", {Hex("#7B61FF"), Hex("#35D08A"), Hex("#2B2A5C"), Hex("#FF8A3D")}},
    };
}

void BuildMatch(Camera* camera) {
    // Seats 1..4 by their corners: near left, near right, far right, far left.
    static constexpr float kSide[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::vector<Vector3> points;
    for (const auto& side : kSide) points.push_back({side[0] * 4.4f, 0, side[1] * 4.0f});
    GameObject* root =
        content::party::BuildMatchScaffold("RememberMiniGame", points, {.camera = camera, .playSpace = content::party::DiscOutline(Vector3::zero(), 2.0f)})
            .root;
    auto* game = root->AddComponent<RememberMiniGame>();
    game->_colors = Slots();
    const auto pedestal = Mesh::Cylinder(0.7f, 0.2f, 28);
    for (int i = 0; i < 4; ++i) {
        const Vector3 seatAt(kSide[i][0] * 2.9f, 0.2f, kSide[i][1] * 2.5f);
        Visual("Pedestal", root->transform(), pedestal, Hex("#A996FF"), seatAt - Vector3(0, 0.1f, 0), false);
        GameObject* seat = Figure(("SeatModel" + std::to_string(i + 1)).c_str(), root->transform(), seatAt, kSeatScale);
        seat->AddComponent<PlayerObj>()->_playerId = "player" + std::to_string(i + 1);
        game->_usersObjects.push_back(seat);
    }
    Visual("Stage", root->transform(), Mesh::Cylinder(2.0f, 0.25f, 36), Hex("#7B61FF"), {0, 0.12f, -0.2f}, false);
    for (float x : {-0.9f, 0.9f})
        game->_templateObjects.push_back(Figure("SampleModel", root->transform(), {x, 0.25f, -0.2f}, kSampleScale));
}

}  // namespace

void BuildRememberScene(Scene&) {
    BuildMatch(content::party::BuildArenaShell());
}

}  // namespace MiniGame::Remember

MiniGameModule RememberModule() {
    return {.name = "Remember",
            .buildScene = &MiniGame::Remember::BuildRememberScene,
            .controlType = UserControlType::TAP_BUTTON,
            .spawnPoints = 4,
            .autoplayBrain = {}};
}
