/*
 * Fits a 3D stage to the screen in two independent parts. ScreenPicture sizes the texture that the
 * camera draws into and the image shows; StageCameraFit sets the camera's distance and lens shift.
 * Both run on enable and again in LateUpdate, so a resized or turned screen is followed.
 */
#include "menus/ingame/ScreenPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace ingame {

void ScreenPicture::OnEnable() { Fit(); }
void ScreenPicture::LateUpdate() { Fit(); }

void ScreenPicture::Fit() {
    engine::Camera* cam = _camera.get();
    if (!cam || !_image) return;
    // A side of at least 1 keeps a zero-sized window from asking for an empty texture.
    const int w = std::max(1, engine::Screen::width()), h = std::max(1, engine::Screen::height());
    auto target = cam->targetTexture();
    if (!target) {
        target = engine::RenderTexture::Create(w, h);
        cam->setTargetTexture(target);
    } else if (target->width() != w || target->height() != h) {
        target->Resize(w, h);
    }
    if (_image->texture() != target) _image->setTexture(target);
}

void StageCameraFit::Fit() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam || cam->orthographic) return;
    const float halfFov = cam->fieldOfView * 0.5f * 3.14159265f / 180.0f;
    const float aspect = std::max(0.1f, engine::Screen::aspect());
    const bool tall = engine::Screen::height() > engine::Screen::width();
    const float halfWidth = tall && _portraitHalfWidth > 0.0f ? _portraitHalfWidth : _halfWidth;
    // The farther of the two distances fits both sides. With a 60 degree view and half sizes 5 by
    // 3, 16:9 needs 4.9 for the width and 5.2 for the height, so 5.2 wins; at 9:16 the width needs
    // 15.4.
    const float distance = std::max(halfWidth / (std::tan(halfFov) * aspect), _halfHeight / std::tan(halfFov));
    engine::Vector3 back = transform()->forward() * -distance;
    transform()->setPosition(_target + back);
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // The wide lift grows from none at 4:3, where the cards beside the stage leave it room, to all
    // of it at 16:9 and wider.
    const float wide = std::clamp((w / std::max(1.0f, h) - 4.0f / 3.0f) / (16.0f / 9.0f - 4.0f / 3.0f), 0.0f, 1.0f);
    // The lift becomes a share of half the screen's height in 1080-based units: 96 on a 1080 by
    // 1920 screen gives 192 / 1920 = 0.1.
    cam->lensShift = {0.0f, tall ? 2.0f * _portraitLift / (1080.0f * h / w) : 2.0f * _landscapeLift * wide / 1080.0f};
}

}  // namespace ingame
