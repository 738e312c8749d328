#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: its world space is screen
// pixels (origin bottom-left), and it is sized to the screen divided by its scale factor. Canvases
// draw after the 3D cameras in sortingOrder; inside one, objects draw in sibling order (later on
// top). A world-space canvas is a rectangle in the scene, seen through its camera.
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class Camera;
}

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public UIBehaviour, public Raycaster {
public:
    unsigned uiKind() const override { return kUICanvas; }

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // For world-space canvases: the camera that sees them (the main camera when null). A
    // screen-space camera canvas lays out like an overlay; the camera only names its events.
    Camera* worldCamera = nullptr;
    int sortingOrder = 0;

    float scaleFactor() const { return scaleFactor_; }
    // Used when there is no CanvasScaler.
    void setScaleFactor(float s) { scaleFactor_ = s > 1e-4f ? s : 1e-4f; }
    bool isRootCanvas() const;
    Camera* eventCamera() const;

    // Fits a screen-space canvas to the screen (cheap when nothing changed).
    void Refresh();

    // Enabled root canvases in draw order.
    static std::vector<Canvas*> RootCanvases();
    // Lays out every canvas now.
    static void ForceUpdateCanvases();

    // Screen pixels to the canvas's world space (identity for screen space); false when the
    // screen point misses the plane of a world-space canvas.
    bool ScreenToWorld(Vector2 screen, Vector3& world) const;
    Vector2 WorldToScreen(Vector3 world) const;

    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& out) override;
    int raycasterSortOrder() const override { return sortingOrder; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float scaleFactor_ = 1.0f;
    unsigned screenVersion_ = ~0u;
    float appliedScale_ = -1.0f;
    int appliedW_ = -1, appliedH_ = -1;
};

class CanvasScaler : public UIBehaviour {
public:
    // ShortSide: the reference's short side spans the screen's short side, whichever way the
    // screen is turned, so a layout keeps its proportions on every shape.
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ShortSide };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920.0f, 1080.0f};
    // 0 follows the width, 1 the height, in between a blend in log space.
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f;  // ConstantPixelSize

    float ComputeScale(int widthPx, int heightPx) const;
};

// Fades and disables a subtree: alpha multiplies down the tree.
class CanvasGroup : public UIBehaviour {
public:
    unsigned uiKind() const override { return kUICanvasGroup; }
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// What the canvas walk knows about a node: the groups and clippers above it.
struct UINodeState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    float grey = 0.0f;
    bool clipped = false;
    Rect clip;  // world space
};

// Whether objects under this node may be interacted with (every canvas group above allows it).
bool IsInteractableInGroups(const Component* c);
// Combined canvas-group alpha above (and at) the object.
float GroupAlpha(const Component* c);

class RectTransform;
// Screen point to a rectangle's local coordinates, through the canvas's camera when it has one.
bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vector2 screen, Camera* cam, Vector2& local);
bool RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screen, Camera* cam = nullptr);
// The centre of the rectangle in screen pixels.
Vector2 WorldCenterToScreen(const RectTransform* rt);

}  // namespace engine::ui
