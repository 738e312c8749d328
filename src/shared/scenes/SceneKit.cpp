/*
 * Builds scene pieces in code: each helper creates a new GameObject, adds and sets up its
 * components, and returns a pointer for the caller to place or adjust further. The interface
 * helpers build on each other, a full-screen image being a stretched rectangle plus an Image, and
 * they create their objects with a RectTransform in place of the plain transform. Nothing is
 * cached or looked up, so a second call makes a second object even under the same name.
 */
#include "shared/scenes/SceneKit.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace scenekit {

engine::GameObject* Visual(const char* name, engine::Transform* parent, const std::shared_ptr<engine::Mesh>& mesh,
                           engine::Color color, engine::Vector3 pos, bool castShadows) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->setLocalPosition(pos);
    go->AddComponent<engine::MeshFilter>(mesh);
    auto* r = go->AddComponent<engine::MeshRenderer>(engine::Material::Create(color));
    // Off stops only the shadow this mesh casts; passing true leaves the renderer's default mode
    // in place.
    if (!castShadows) r->shadowCastingMode = engine::ShadowCastingMode::Off;
    return go;
}

engine::Camera* MakeCamera(const char* name, engine::Color background, float depth) {
    auto* go = engine::GameObject::Create(name);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    cam->depth = depth;
    return cam;
}

engine::Camera* MakeMainCamera(float fieldOfView, engine::Color background) {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = fieldOfView;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    return cam;
}

engine::Light* MakeSun(engine::Vector3 euler, float intensity, float shadowStrength, engine::Color color) {
    engine::GameObject* go = engine::GameObject::Create("Sun");
    go->transform()->setEulerAngles(euler);
    auto* light = go->AddComponent<engine::Light>();
    light->intensity = intensity;
    light->color = color;
    light->shadowStrength = shadowStrength;
    return light;
}

engine::ui::Canvas* MakeCanvas(const char* name, int sortingOrder) {
    auto* go = engine::GameObject::Create<engine::ui::RectTransform>(name);
    auto* canvas = go->AddComponent<engine::ui::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<engine::ui::CanvasScaler>();
    // A 2400 x 1200 screen scales by 1200 / 1080, about 1.11, which leaves a canvas of 2160 x 1080
    // units; the long side is the one that varies.
    scaler->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ShortSide;
    scaler->referenceResolution = {1920.0f, 1080.0f};
    return canvas;
}

engine::ui::RectTransform* MakeStretched(const char* name, engine::Transform* parent) {
    auto* go = engine::GameObject::Create<engine::ui::RectTransform>(name, parent);
    // The cast holds only because the line above creates the object with a RectTransform as its
    // transform.
    auto* rt = static_cast<engine::ui::RectTransform*>(go->transform());
    rt->StretchToParent();
    return rt;
}

engine::ui::Image* MakeFullScreenImage(const char* name, engine::Transform* parent, engine::Color color) {
    auto* rt = MakeStretched(name, parent);
    auto* image = rt->gameObject()->AddComponent<engine::ui::Image>();
    image->setColor(color);
    return image;
}

}  // namespace scenekit
