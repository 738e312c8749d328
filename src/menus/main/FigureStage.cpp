/*
 * Builds a lit stage of party figures in world space and lays camera pictures of it over the
 * screen, pixel for pixel. ShowSeats comes first: it makes the stage, then a spot and a body for
 * each seat; Place moves the spots and Play drives the bodies' animators, both by seat index.
 * Look, PixelsPerUnit and ViewPoint describe one tilted orthographic view that serves both the
 * cameras and the pixel arithmetic, so the two stay in step. FitWindows turns the wanted
 * rectangles into cameras, textures and images, and runs on each LateUpdate to follow the screen's
 * size.
 */
#include "menus/main/FigureStage.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/log/Log.h"
#include "framework/progress/UserDataController.h"
#include "menus/ingame/PodiumFigures.h"
#include "party/Player.h"
#include "party/Ragdoll.h"
#include "party/data/PlayersData.h"
#include "shared/party/BodyTemplate.h"
#include "skins/SkinsController.h"
#include "skins/SkinsData.h"

namespace {

// A figure's height at scale 1, in stage units; Place divides by it to get a scale from a height
// in pixels.
constexpr float kFigureHeight = 1.8f;
constexpr float kPitch = 12.0f;    // looks down a little, so the seat markers show under the feet
constexpr float kHalfView = 5.0f;  // half the screen's height, in stage units
constexpr float kCameraBack = 60.0f;

engine::Quaternion Look() { return engine::Quaternion::Euler(kPitch, 0, 0); }

}  // namespace

// The stage is placed once, while ViewPoint reads _origin on each call, so _origin needs its final
// value before the first ShowSeats.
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
}

// Taken from the height alone, so a wider screen shows more stage, not larger figures. A height of
// 1080 gives 1080 / (2 * 5) = 108; the minimum of 1 keeps the result above zero for the callers
// that divide by it.
float FigureStage::PixelsPerUnit() const {
    return static_cast<float>(std::max(1, engine::Screen::height())) / (2.0f * kHalfView);
}

// Starts from the eye, which is the screen's centre, and steps within the tilted view plane. At
// 1920 x 1080, pixel (960, 540) is the eye itself and (1068, 540) lies one unit to its right.
engine::Vector3 FigureStage::ViewPoint(engine::Vector2 screen) const {
    const engine::Quaternion look = Look();
    const float ppu = PixelsPerUnit();
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    const engine::Vector3 eye = _origin + look * engine::Vector3{0, 0, -kCameraBack};
    return eye + look * engine::Vector3{(screen.x - 0.5f * w) / ppu, (screen.y - 0.5f * h) / ppu, 0};
}

engine::Vector2 FigureStage::WorldToScreen(engine::Vector3 world) const {
    // Pixel (0, 0) is the view's bottom-left corner, so undoing the tilt on the offset from it
    // leaves x and y in units from there. The depth in local.z is dropped, as it shifts nothing in
    // an orthographic view.
    const engine::Vector3 local = engine::Quaternion::Inverse(Look()) * (world - ViewPoint({0, 0}));
    const float ppu = PixelsPerUnit();
    return {local.x * ppu, local.y * ppu};
}

void FigureStage::ShowSeats(int count, const std::vector<std::string>& moves) {
    BuildStage();
    for (auto& spot : _spots)
        if (engine::Transform* t = spot.get()) engine::Object::Destroy(t->gameObject());
    // The three lists share the seat index and are emptied before the catalogue is checked, so
    // without a catalogue figureCount is 0.
    _spots.clear();
    _figures.clear();
    _looks.clear();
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
        // The modulo repeats a short list: with four moves, a fifth seat would start on the first
        // one again.
        if (!moves.empty()) animations->SetEntryState(moves[static_cast<std::size_t>(i) % moves.size()]);
        Player* body = ingame::PlacePodiumFigure(seat, spot->transform(), i + 1, animations, {}, nullptr);
        _figures.emplace_back(body);
        _looks.push_back(SeatLook(*seat));
    }
    FitWindows();
}

std::string FigureStage::SeatLook(const PlayerData& seat) {
    const int id = UserDataController::Instance().GetResourceValue(seat.PlayerId);
    std::string look = std::to_string(id);
    if (auto skin = SkinsController::Instance().GetColoredSkinData(id)) {
        look += " " + skin->SkinName;
        for (const ColorSkinData& c : skin->Colors) look += " " + c.Color.ToHexRGBA();
    }
    return look;
}

Player* FigureStage::figure(int i) const {
    return i >= 0 && i < figureCount() ? _figures[static_cast<std::size_t>(i)].get() : nullptr;
}

void FigureStage::Place(int i, engine::Vector2 feet, float heightPx, float yawDegrees) {
    if (i < 0 || i >= static_cast<int>(_spots.size())) return;
    engine::Transform* spot = _spots[static_cast<std::size_t>(i)].get();
    if (!spot) return;
    // The feet go where the view through that pixel meets the stage's floor.
    const engine::Vector3 from = ViewPoint(feet), along = Look() * engine::Vector3{0, 0, 1};
    // The distance along the view to the floor. It needs along.y to differ from zero, which the
    // tilt ensures; a level view would never meet the floor.
    const float t = (_origin.y - from.y) / along.y;
    spot->setPosition(from + along * t);
    const float pitchCos = std::cos(kPitch * 3.14159265f / 180.0f);
    // The tilt shortens a standing figure by its cosine, about 0.978, and the scale makes up for
    // that. On a screen 1080 high, 190 pixels give 190 / (1.8 * 108 * 0.978), about 1.
    const float scale = std::max(0.01f, heightPx / (kFigureHeight * PixelsPerUnit() * pitchCos));
    spot->setLocalScale({scale, scale, scale});
    spot->setLocalRotation(engine::Quaternion::Euler(0, yawDegrees, 0));
}

void FigureStage::Play(int i, const char* trigger) {
    Player* body = figure(i);
    Ragdoll* ragdoll = body ? body->GetRagdoll() : nullptr;
    if (engine::Animator* a = ragdoll ? ragdoll->GetAnimator() : nullptr) a->SetTrigger(trigger);
}

void FigureStage::SetWindows(std::vector<engine::Rect> windows) {
    _wanted = std::move(windows);
    FitWindows();
}

void FigureStage::LateUpdate() { FitWindows(); }

// Each window is a camera cut out of the whole screen's view, drawing into a picture of exactly
// its pixels, which sits over the same pixels of the screen.
void FigureStage::FitWindows() {
    if (!_stage) return;
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    std::vector<engine::Rect> rects;
    for (const engine::Rect& r : _wanted.empty() ? std::vector<engine::Rect>{{0, 0, w, h}} : _wanted) {
        // Edges are rounded outwards to whole pixels, so 10.4 to 20.2 becomes 10 to 21, a picture
        // 11 pixels wide. Rectangles left with less than a pixel after clamping to the screen are
        // dropped.
        const float x0 = std::floor(std::clamp(r.xMin(), 0.0f, w)), y0 = std::floor(std::clamp(r.yMin(), 0.0f, h));
        const float x1 = std::ceil(std::clamp(r.xMax(), 0.0f, w)), y1 = std::ceil(std::clamp(r.yMax(), 0.0f, h));
        if (x1 - x0 >= 1 && y1 - y0 >= 1) rects.push_back(engine::Rect::MinMax(x0, y0, x1, y1));
    }
    auto* parent = dynamic_cast<engine::ui::RectTransform*>(transform());
    // Windows are only added here and then reused; when fewer are wanted, the loop below switches
    // the spare ones off.
    while (_windows.size() < rects.size()) {
        Window win;
        auto* camGo = engine::GameObject::Create("FigureCamera", _stage->transform());
        auto* cam = camGo->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->depth = -20.0f;
        cam->nearClipPlane = 1.0f;
        cam->farClipPlane = kCameraBack * 3.0f;
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 0, 0};  // only the figures show over the screen's backdrop
        win.camera = cam;
        if (parent) {
            auto* go = engine::GameObject::Create<engine::ui::RectTransform>("FigureWindow", parent);
            win.image = go->AddComponent<engine::ui::RawImage>();
            win.image->raycastTarget = false;
        }
        _windows.push_back(std::move(win));
    }
    const float ppu = PixelsPerUnit();
    for (std::size_t k = 0; k < _windows.size(); ++k) {
        Window& win = _windows[k];
        engine::Camera* cam = win.camera.get();
        // SetWindows may be called while this component is disabled, and its cameras must stay off
        // then; OnEnable fits them again.
        const bool used = k < rects.size() && isActiveAndEnabled();
        if (cam) cam->setEnabled(used);
        if (win.image) win.image->gameObject()->SetActive(used);
        if (!used || !cam) continue;
        const engine::Rect& r = rects[k];
        const int pw = static_cast<int>(r.width), ph = static_cast<int>(r.height);
        if (!win.texture) win.texture = engine::RenderTexture::Create(pw, ph);
        else if (win.texture->width() != pw || win.texture->height() != ph) win.texture->Resize(pw, ph);
        cam->setTargetTexture(win.texture);
        // Half the window's height in stage units, so a texture pixel matches a screen pixel: 540
        // pixels at 108 per unit give 2.5.
        cam->orthographicSize = 0.5f * r.height / ppu;
        cam->transform()->setRotation(Look());
        cam->transform()->setPosition(ViewPoint({r.x + 0.5f * r.width, r.y + 0.5f * r.height}));
        if (win.image) {
            win.image->setTexture(win.texture);
            engine::ui::RectTransform* rt = win.image->rectTransform();
            // The anchors are fractions of the whole screen, so the picture lands on its own
            // pixels only if the parent rectangle covers the screen.
            rt->SetAnchors({r.xMin() / w, r.yMin() / h}, {r.xMax() / w, r.yMax() / h});
            rt->setOffsetMin({0, 0});
            rt->setOffsetMax({0, 0});
        }
    }
}

void FigureStage::OnEnable() { FitWindows(); }

void FigureStage::OnDisable() {
    // Nothing to draw while the screen is away.
    for (Window& win : _windows)
        if (engine::Camera* cam = win.camera.get()) cam->setEnabled(false);
}

void FigureStage::OnDestroy() {
    // The stage is not a child of this object, so it has to be destroyed by hand.
    if (_stage) engine::Object::Destroy(_stage.get());
}
