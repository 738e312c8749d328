#pragma once
// A UI picture of one 3D object: a camera draws the object into a render texture that a raw image
// on this component's object shows. The object turns by itself and a horizontal drag turns it by
// hand; the current picture can be captured as an 800 x 800 image (the icon of a user skin).
//
// The camera, its light and the pivot live on a small stage of their own, far below the scene and
// on a layer of their own, made by CreateStage and destroyed with the preview.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/EventSystem.h"
#include "engine/math/Vector3.h"
#include "engine/render/ImageData.h"
#include "framework/updater/Updater.h"

namespace engine {
class Camera;
class GameObject;
class Light;
class Prefab;
class RenderTexture;
class Texture2D;
class Transform;
namespace ui {
class RawImage;
}
}  // namespace engine
class SkinPrefab;
class SkinView;

class Object3DPreview : public engine::Component,
                        public org::quorvel::framework::ITick,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IDragHandler,
                        public engine::IInitializePotentialDragHandler {
public:
    static constexpr float ROTATION_SPEED = 30.0f;  // degrees per second; also the drag factor
    static constexpr int ICON_SIZE = 800;
    static constexpr int STAGE_LAYER = 29;

    // Authored (CreateStage fills the last three).
    bool _touchRotate = true;
    bool _autoRotate = true;
    engine::ui::RawImage* _image = nullptr;
    engine::Ref<engine::Transform> _parent;
    engine::Ref<engine::Camera> _camera;

    // Builds the stage: a pivot at its origin, a camera framing an object of about `height` units
    // standing on the pivot, a key light, and a square render texture of `pixels` shown in _image.
    void CreateStage(int pixels, float height);

    engine::Transform* ParentForContent() const { return _parent.get(); }
    engine::GameObject* AddedObject() const { return _addedObj.get(); }
    engine::Vector3 Angle() const { return _angle; }

    // Destroys what was shown; builds the template under the pivot at that scale and shows it.
    // Null (and an empty preview) for no template.
    engine::GameObject* AddObject(const engine::Prefab* prefab, float scale = 1.0f);
    SkinView* AddObject(const SkinPrefab* prefab, float scale = 1.0f);
    // Only the turn about the vertical axis; the pivot takes it at the next application.
    void SetRotation(float angle) { _angle.y = angle; }
    // Puts the pivot at the current angles now.
    void ApplyAngle();

    // The camera's picture now, resized to 800 x 800 (transparent where nothing was drawn).
    engine::ImageData CaptureImage() const;
    std::shared_ptr<engine::Texture2D> Texture() const;

    void OnTouchedBegan() { _isTouch = true; }
    void OnTouchedMoved(float horizontalDeltaPixels);
    void OnTouchedEnded() { _isTouch = false; }
    bool IsTouched() const { return _isTouch; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Tick() override;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    // Keeps an enclosing scroll view from taking the drag.
    void OnInitializePotentialDrag(engine::PointerEventData& e) override { e.Use(); }

private:
    void SetStageActive(bool active);

    engine::Ref<engine::GameObject> _stage;
    engine::Ref<engine::GameObject> _addedObj;
    std::shared_ptr<engine::RenderTexture> _target;
    bool _isTouch = false;
    int _touchPointer = -1;
    engine::Vector3 _angle;
    engine::Vector3 _startAngle;
    bool _ticking = false;
    bool _selfTick = false;
};
