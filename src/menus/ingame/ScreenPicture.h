#pragma once
// Keeps a camera's picture the size of the screen and shows it in a raw image, so a 3D stage can
// sit inside a menu, under its buttons and over whatever the screen showed before.
#include "engine/core/Component.h"

namespace engine {
class Camera;
namespace ui {
class RawImage;
}
}  // namespace engine

namespace ingame {

class ScreenPicture : public engine::Component {
public:
    engine::Ref<engine::Camera> _camera;
    engine::ui::RawImage* _image = nullptr;

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Fit();
};

// Moves a perspective camera back along its view until a stage of the given half width and half
// height around its target point fits the screen, whatever its shape.
class StageCameraFit : public engine::Component {
public:
    engine::Vector3 _target;
    float _halfWidth = 5.0f;
    float _halfHeight = 3.0f;
    // On a tall screen, how far the stage's middle rises above the screen's, in units of a
    // 1080-unit short side: the cards under it and the title over it are not the same height.
    float _portraitLift = 0.0f;
    // The same on a wide screen, where the buttons run under the stage's front.
    float _landscapeLift = 0.0f;
    float _portraitHalfWidth = 0.0f;  // unset: _halfWidth

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

}  // namespace ingame
