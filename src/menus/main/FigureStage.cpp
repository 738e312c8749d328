#include "menus/main/FigureStage.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Graphic.h"
#include "framework/log/Log.h"
#include "framework/progress/UserDataController.h"
#include "menus/ingame/PodiumFigures.h"
#include "menus/ingame/ScreenPicture.h"
#include "party/Player.h"
#include "party/Ragdoll.h"
#include "party/data/PlayersData.h"
#include "shared/party/BodyTemplate.h"

namespace {

constexpr float kFigureHeight = 1.8f;
constexpr float kPitch = 12.0f;       // looks down a little, so the seat markers show under the feet
constexpr float kHalfView = 5.0f;     // the camera's orthographic half height
constexpr float kCameraBack = 60.0f;

}  // namespace

void FigureStage::BuildStage() {
    if (_stage) return;
    // The stage belongs to this screen's scene, which need not be the active one while a loader
    // finishes, so it goes when the screen's scene does.
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (gameObject()->scene()) engine::SceneManager::SetActiveScene(gameObject()->scene());
    auto* stage = engine::GameObject::Create("FigureStage");
    if (active) engine::SceneManager::SetActiveScene(active);
    stage->transform()->setPosition(_origin);
    _stage = stage;

    auto* lightGo = engine::GameObject::Create("FigureLight", stage->transform());
    lightGo->transform()->setRotation(engine::Quaternion::Euler(35, -25, 0));
    auto* light = lightGo->AddComponent<engine::Light>();
    light->intensity = 0.9f;
    light->shadows = engine::LightShadows::None;

    auto* camGo = engine::GameObject::Create("FigureCamera", stage->transform());
    const engine::Quaternion look = engine::Quaternion::Euler(kPitch, 0, 0);
    camGo->transform()->setRotation(look);
    camGo->transform()->setPosition(_origin + look * engine::Vector3{0, 0, -kCameraBack});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = kHalfView;
    cam->depth = -20.0f;
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = kCameraBack * 3.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 0};  // only the figures show over the screen's backdrop
    _camera = cam;
    if (_image) {
        auto* picture = _image->gameObject()->AddComponent<ingame::ScreenPicture>();
        picture->_camera = cam;
        picture->_image = _image;
    }
    cam->setEnabled(isActiveAndEnabled());
}

void FigureStage::ShowSeats(int count, const std::vector<std::string>& moves) {
    BuildStage();
    for (auto& spot : _spots)
        if (engine::Transform* t = spot.get()) engine::Object::Destroy(t->gameObject());
    _spots.clear();
    _figures.clear();
    _skins.clear();
    const PlayersData* catalogue = UserDataController::Instance().PlayersData();
    if (!catalogue) {
        Log::E("FigureStage.ShowSeats", "no players catalogue");
        return;
    }
    count = std::clamp(count, 0, static_cast<int>(catalogue->Players.size()));
    for (int i = 0; i < count; ++i) {
        const PlayerData* seat = &catalogue->Players[static_cast<std::size_t>(i)];
        auto* spot = engine::GameObject::Create("Spot" + std::to_string(i + 1), _stage->transform());
        _spots.emplace_back(spot->transform());
        auto animations = content::party::FigureAnimatorController();
        if (!moves.empty()) animations->SetEntryState(moves[static_cast<std::size_t>(i) % moves.size()]);
        Player* body = ingame::PlacePodiumFigure(seat, spot->transform(), i + 1, animations, {}, nullptr);
        _figures.emplace_back(body);
        _skins.push_back(UserDataController::Instance().GetResourceValue(seat->PlayerId));
    }
}

Player* FigureStage::figure(int i) const {
    return i >= 0 && i < figureCount() ? _figures[static_cast<std::size_t>(i)].get() : nullptr;
}

void FigureStage::Place(int i, engine::Vector2 feet, float heightPx, float yawDegrees) {
    engine::Camera* cam = _camera.get();
    if (!cam || i < 0 || i >= static_cast<int>(_spots.size())) return;
    engine::Transform* spot = _spots[static_cast<std::size_t>(i)].get();
    if (!spot) return;
    // The feet go where the ray through that pixel meets the stage's floor.
    const engine::Ray ray = cam->ScreenPointToRay({feet.x, feet.y, 0});
    if (std::fabs(ray.direction.y) < 1e-4f) return;
    const float t = (_origin.y - ray.origin.y) / ray.direction.y;
    spot->setPosition(ray.origin + ray.direction * t);
    const float pixelsPerUnit = static_cast<float>(std::max(1, cam->pixelHeight())) / (2.0f * kHalfView);
    const float pitchCos = std::cos(kPitch * 3.14159265f / 180.0f);
    const float scale = std::max(0.01f, heightPx / (kFigureHeight * pixelsPerUnit * pitchCos));
    spot->setLocalScale({scale, scale, scale});
    spot->setLocalRotation(engine::Quaternion::Euler(0, yawDegrees, 0));
}

void FigureStage::Play(int i, const char* trigger) {
    Player* body = figure(i);
    Ragdoll* ragdoll = body ? body->GetRagdoll() : nullptr;
    if (engine::Animator* a = ragdoll ? ragdoll->GetAnimator() : nullptr) a->SetTrigger(trigger);
}

void FigureStage::OnEnable() {
    if (_camera) _camera->setEnabled(true);
}

void FigureStage::OnDisable() {
    // No picture to draw while the screen is away.
    if (_camera) _camera->setEnabled(false);
}

void FigureStage::OnDestroy() {
    if (_stage) engine::Object::Destroy(_stage.get());
}
