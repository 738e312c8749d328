#pragma once
// A camera component. Left-handed: it looks along its transform's +z. Screen points are pixels
// from the bottom-left of its target (the screen or its render texture) with z = distance along
// the view direction; viewport points are 0..1 over the camera's rect.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;  // vertical, degrees
    float orthographicSize = 5.0f;  // half the vertical size
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;    // lower draws first
    int cullingMask = -1;  // bit per layer
    Rect rect{0, 0, 1, 1}; // normalized viewport
    // Slides the picture across the viewport without turning the camera, in normalized device
    // units (1 = half the viewport), so a scene can sit off the view axis.
    Vector2 lensShift{0.0f, 0.0f};

    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    void setTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }

    // Size of the target area in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Renders this camera now into its target (no-op without GL).
    void Render();

    // The enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    // Registration happens here: subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    std::shared_ptr<RenderTexture> target_;
};

}  // namespace engine
