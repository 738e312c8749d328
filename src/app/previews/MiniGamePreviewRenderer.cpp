/*
 * Stages a mini-game in its own scene with a full party and draws it off screen into an image. The
 * order carries the work: party settings, scene load, one frame, the record, fifty frames to
 * settle, then the render. An unlisted scene or a missing main camera ends it early with a log
 * line and an empty image.
 */
#include "app/previews/MiniGamePreviewRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "framework/log/Log.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneParams.h"
#include "party/data/MiniGameData.h"
#include "shared/party/MatchCamera.h"

namespace mainmenus {

namespace {

bool InBuild(const std::string& scene) {
    for (int i = 0; i < engine::SceneManager::buildCount(); ++i)
        if (engine::SceneManager::NameOfBuildIndex(i) == scene) return true;
    return false;
}

// Takes the first match in root order. Null means no scene or no such component, and the caller
// then skips handing over the record.
org::quorvel::framework::scenes::SceneParams* FindParams(engine::Scene* scene) {
    if (!scene) return nullptr;
    for (engine::GameObject* root : scene->GetRootGameObjects())
        if (auto* p = root->GetComponentInChildren<org::quorvel::framework::scenes::SceneParams>(true)) return p;
    return nullptr;
}

}  // namespace

engine::ImageData RenderMiniGamePreview(const MiniGameData& game, int width, int height) {
    if (game.SceneName.empty() || !InBuild(game.SceneName)) {
        Log::E("RenderMiniGamePreview", "no scene '" + game.SceneName + "' in the build");
        return {};
    }
    // A full party, humans only, without touching the saved choice.
    auto& user = UserDataController::Instance();
    user.SetResource(Constants::RES_USERS_COUNT, Constants::MAX_PLAYERS_COUNT, false);
    user.SetResource(Constants::RES_USE_BOTS, 0, false);
    engine::SceneManager::LoadScene(game.SceneName);
    // One frame passes between asking for the scene and looking it up by name.
    engine::Engine::Get().Frame(1.0f / 60.0f);
    engine::Scene* scene = engine::SceneManager::GetSceneByName(game.SceneName);
    if (auto* params = FindParams(scene)) {
        // The table is destroyed at the end of this block, so a listener that needs the record
        // later must copy it instead of keeping the pointer.
        const org::quorvel::framework::scenes::SceneTable table{{"MiniGameData", game}};
        params->SetData(&table);
    }
    // The figures drop in and settle.
    engine::Engine::Get().RunFrames(50);
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        Log::E("RenderMiniGamePreview", "no main camera in '" + game.SceneName + "'");
        return {};
    }
    // The picture has no seat blocks over it: the arena may fill it.
    if (auto* framing = cam->GetComponent<content::party::MatchCamera>()) framing->FitPicture(static_cast<float>(width), static_cast<float>(height));
    auto target = engine::RenderTexture::Create(width, height);
    // The old target goes back after the render, because the scene stays loaded and its camera
    // would otherwise keep drawing into the picture.
    auto previous = cam->targetTexture();
    cam->setTargetTexture(target);
    cam->Render();
    cam->setTargetTexture(previous);
    return target->ReadPixels();
}

}  // namespace mainmenus
