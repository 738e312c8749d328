/*
 * Assembles the tile-painting scene in code. The arena shell comes first because it supplies the
 * camera, then the match scaffold, the tile grid under its root, and the mini-game that is pointed
 * at that grid. The module entry pairs this builder with joystick control and four spawn points.
 */
#include "minigames/changecolor/ChangeColorScene.h"

#include <string>

#include "shared/party/ArenaShell.h"
#include "shared/party/BodyTemplate.h"
#include "shared/party/MatchScaffold.h"
#include "shared/scenes/SceneKit.h"
#include "engine/core/GameObject.h"
#include "minigames/MiniGameModule.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "minigames/changecolor/ChangeColorMiniGame.h"
#include "minigames/changecolor/TileFloor.h"

using namespace engine;
using scenekit::Hex;

namespace MiniGame::ChangeColor {
namespace {

TileFloor* BuildTiles(Transform* parent) {
    GameObject* go = GameObject::Create("Tiles", parent);
    go->SetActive(false);  // filled in before it wakes
    auto* floor = go->AddComponent<TileFloor>();
    floor->_columns = 8;
    // The shell's full width is split evenly, so the grid spans it from edge to edge; a half size
    // of 5.5 would give 11 / 8 = 1.375.
    floor->_tileSize = content::party::ARENA_SHELL_HALF_SIZE * 2.0f / static_cast<float>(floor->_columns);
    floor->_emptyColor = Hex("#FFF1D6");
    // A lighter shade of each seat's colour, so the figure standing on its own tile still shows.
    for (const Color& c : scenekit::SEAT_COLORS) floor->_seatColors.push_back(Color::Lerp(c, Color::white(), 0.25f));
    // Each box is 0.1 narrower than its cell, which leaves a visible gap between neighbours.
    // TileAt still counts the gap as part of a tile.
    auto mesh = Mesh::RoundedBox({floor->_tileSize - 0.1f, 0.05f, floor->_tileSize - 0.1f}, 0.06f);
    for (int t = 0; t < floor->Count(); ++t) {
        const Vector3 centre = floor->TileCentre(t) + Vector3(0, 0.03f, 0);
        // TileCentre answers in world space, so the grid's own position is taken off again for a
        // child of the grid.
        GameObject* tile = scenekit::Visual(("Tile" + std::to_string(t)).c_str(), go->transform(), mesh, floor->_emptyColor,
                                            centre - go->transform()->position(), false);
        // Pushed in index order, since Paint finds a tile's renderer by the same row-major index.
        floor->_tiles.push_back(tile->GetComponent<MeshRenderer>());
    }
    // Awake sizes the owner list from Count(), so _columns has to be final by now.
    go->SetActive(true);
    return floor;
}

void BuildMatch(Camera* camera) {
    GameObject* root = content::party::BuildMatchScaffold("ChangeColorMiniGame", content::party::ArenaShellSpawnPoints(),
                                                          {.camera = camera, .playSpace = content::party::ArenaShellPlaySpace()})
                           .root;
    TileFloor* floor = BuildTiles(root->transform());
    auto* game = root->AddComponent<ChangeColorMiniGame>();
    game->_floor = floor;
    game->_playerAnimator = content::party::FigureAnimatorController();
}

}  // namespace
}  // namespace MiniGame::ChangeColor

void BuildChangeColorScene(Scene&) {
    MiniGame::ChangeColor::BuildMatch(content::party::BuildArenaShell());
}

// The game overrides CreateAutoplayBrain itself: its brains need the game's own pieces.
MiniGameModule ChangeColorModule() {
    return {.name = "ChangeColor",
            .buildScene = &BuildChangeColorScene,
            .controlType = UserControlType::JOYSTICK,
            .spawnPoints = 4,
            .autoplayBrain = {}};
}
