/*
 * Shows one 3D object inside a UI image by drawing it with a private camera into a render texture.
 * CreateStage builds the pivot, camera and light, AddObject hangs the object on the pivot, and
 * turning it means changing _angle and applying it to that pivot. The angle comes either from a
 * drag or from Tick, which the shared Updater or the component's own Update drives. Enabling and
 * disabling the component switch the stage with it.
 */
#include "skins/preview/Object3DPreview.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "skins/SkinView.h"
#include "skins/SkinsData.h"

using org::quorvel::framework::Updater;

namespace {

// Stages sit far below anything a scene's own camera sees, side by side.
engine::Vector3 NextStagePosition() {
    // Stages stand 40 units apart and the positions repeat after 64: the first is at x = 0, the
    // second at 40, the 64th at 2520 and the 65th at 0 again.
    static int count = 0;
    return {40.0f * static_cast<float>(count++ % 64), -5000.0f, 0.0f};
}

// The preview camera draws a single layer, so a child left on another layer would be missing from
// the picture.
void SetLayerRecursively(engine::Transform* t, int layer) {
    t->gameObject()->setLayer(layer);
    for (engine::Transform* child : t->children()) SetLayerRecursively(child, layer);
}

}  // namespace

void Object3DPreview::Awake() {
    // A pivot that is already assigned gives the starting pose; CreateStage replaces both angles
    // when it makes its own pivot.
    if (engine::Transform* pivot = _parent.get()) _angle = _startAngle = pivot->localEulerAngles();
}

void Object3DPreview::CreateStage(int pixels, float height) {
    // The stage is built once, so later calls with another size or height have no effect while it
    // exists.
    if (_stage) return;
    engine::GameObject* stage = engine::GameObject::Create("Object3DPreviewStage");
    stage->transform()->setPosition(NextStagePosition());
    stage->setLayer(STAGE_LAYER);
    _stage = stage;

    engine::GameObject* pivot = engine::GameObject::Create("Pivot", stage->transform());
    _parent = pivot->transform();
    _angle = _startAngle = pivot->transform()->localEulerAngles();

    // A slightly raised three-quarter-free front view that keeps the whole object in frame.
    const float distance = height * 2.9f;
    // Distances scale with the object's height. For a height of 2 the camera stands 5.8 away and
    // 1.6 up, and looks at a point 1.1 up.
    engine::GameObject* cam = engine::GameObject::Create("PreviewCamera", stage->transform());
    cam->transform()->setLocalPosition({0, height * 0.8f, distance});
    cam->transform()->LookAt(stage->transform()->position() + engine::Vector3(0, height * 0.55f, 0));
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 26.0f;
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = distance * 4.0f;
    camera->backgroundColor = {0, 0, 0, 0};
    camera->cullingMask = 1 << STAGE_LAYER;
    camera->depth = -10.0f;
    _target = engine::RenderTexture::Create(pixels, pixels);
    camera->setTargetTexture(_target);
    _camera = camera;

    engine::GameObject* key = engine::GameObject::Create("PreviewLight", stage->transform());
    key->transform()->setEulerAngles({40, 200, 0});
    auto* light = key->AddComponent<engine::Light>();
    light->intensity = 1.05f;
    light->shadows = engine::LightShadows::None;

    if (_image) _image->setTexture(_target);
    // OnEnable may have run before there was a stage to switch, so the new stage takes the
    // component's present state here.
    SetStageActive(enabled() && gameObject()->activeInHierarchy());
}

engine::GameObject* Object3DPreview::AddObject(const engine::Prefab* prefab, float scale) {
    // Hidden at once: destruction waits for the frame's end, and a capture may come before it.
    if (engine::GameObject* shown = _addedObj.get()) {
        shown->SetActive(false);
        engine::Object::Destroy(shown);
    }
    _addedObj.reset();
    engine::Transform* pivot = _parent.get();
    // The old object has already been removed by now, so passing null or an empty prefab clears
    // the preview.
    if (!prefab || !*prefab || !pivot) return nullptr;
    engine::GameObject* go = prefab->Instantiate(pivot);
    if (!go) return nullptr;
    go->transform()->setLocalScale({scale, scale, scale});
    go->transform()->setLocalPosition(engine::Vector3::zero());
    go->transform()->setLocalRotation(engine::Quaternion::identity());
    SetLayerRecursively(go->transform(), STAGE_LAYER);
    _addedObj = go;
    // Each new object starts from the starting pose, not from the angle the last one was turned
    // to.
    _angle = _startAngle;
    ApplyAngle();
    return go;
}

SkinView* Object3DPreview::AddObject(const SkinPrefab* prefab, float scale) {
    engine::GameObject* go = AddObject(prefab && *prefab ? &prefab->prefab() : nullptr, scale);
    SkinView* view = go ? go->GetComponent<SkinView>() : nullptr;
    // A root without a SkinView cannot be recoloured, so it is destroyed and the preview is left
    // empty.
    if (go && !view) {
        engine::Object::Destroy(go);
        _addedObj.reset();
    }
    return view;
}

void Object3DPreview::ApplyAngle() {
    if (engine::Transform* pivot = _parent.get()) pivot->setLocalEulerAngles(_angle);
}

void Object3DPreview::OnTouchedMoved(float horizontalDeltaPixels) {
    if (!_touchRotate) return;
    // A drag of 50 pixels to the right turns the pivot by minus half of ROTATION_SPEED, in
    // degrees.
    _angle.y += horizontalDeltaPixels * -ROTATION_SPEED / 100.0f;
    ApplyAngle();
}

void Object3DPreview::Tick() {
    // Automatic turning pauses while a touch is held, so it does not work against the drag.
    if (_isTouch || !_autoRotate) return;
    // The remainder keeps the angle from growing without end, which would cost float precision:
    // 350 plus a step of 20 becomes 10.
    _angle.y = std::fmod(_angle.y + engine::Time::deltaTime() * ROTATION_SPEED, 360.0f);
    ApplyAngle();
}

engine::ImageData Object3DPreview::CaptureImage() const {
    engine::Camera* camera = _camera.get();
    if (!_target || !camera) return {};
    // Draw the current pose now, so a capture right after a recolour shows the new colours.
    camera->Render();
    engine::ImageData image = _target->ReadPixels();
    // ReadPixels can give an empty image, which is returned as it is, so callers must test for
    // that as Texture does.
    if (!image.empty()) image.Resize(ICON_SIZE, ICON_SIZE);
    return image;
}

std::shared_ptr<engine::Texture2D> Object3DPreview::Texture() const {
    engine::ImageData image = CaptureImage();
    if (image.empty()) return nullptr;
    engine::TextureOptions options;
    options.keepPixels = true;
    return engine::Texture2D::FromImage(image, options);
}

void Object3DPreview::SetStageActive(bool active) {
    if (engine::GameObject* stage = _stage.get()) stage->SetActive(active);
}

void Object3DPreview::OnEnable() {
    SetStageActive(true);
    // Just one driver may call Tick, or the object would turn at double speed. _selfTick records
    // that no Updater was there and Update must do it.
    if (Updater* updater = Updater::Instance()) {
        updater->Add(this);
        _selfTick = false;
    } else {
        _selfTick = true;
    }
    _ticking = true;
}

void Object3DPreview::OnDisable() {
    // A hidden preview keeps its object but stops drawing it.
    SetStageActive(false);
    // Only a preview that registered with the Updater is removed from it. Clearing _ticking
    // afterwards lets OnDestroy call this again without a second removal.
    if (_ticking && !_selfTick) {
        if (Updater* updater = Updater::Instance()) updater->Remove(this);
    }
    _ticking = false;
    _selfTick = false;
    _isTouch = false;
    _touchPointer = -1;
}

void Object3DPreview::OnDestroy() {
    OnDisable();
    // The stage is created without a parent, so it does not go away with this component's object
    // and has to be destroyed here.
    if (engine::GameObject* stage = _stage.get()) engine::Object::Destroy(stage);
    _stage.reset();
    _addedObj.reset();
    _parent.reset();
    _camera.reset();
}

void Object3DPreview::Update() {
    if (_selfTick) Tick();
}

void Object3DPreview::OnPointerDown(engine::PointerEventData& e) {
    // The first pointer holds the preview until it is released; a second finger is ignored, so two
    // drags cannot add up.
    if (_touchPointer >= 0) return;
    _touchPointer = e.pointerId;
    OnTouchedBegan();
}

void Object3DPreview::OnDrag(engine::PointerEventData& e) {
    if (e.pointerId == _touchPointer) OnTouchedMoved(e.delta.x);
}

void Object3DPreview::OnPointerUp(engine::PointerEventData& e) {
    if (e.pointerId != _touchPointer) return;
    _touchPointer = -1;
    OnTouchedEnded();
}
