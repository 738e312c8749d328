#pragma once
// The seats' figures on a small stage of their own, far from any scene's content, with its own
// light, seen straight on by an orthographic view of the whole screen. The screen says where each
// figure stands in screen pixels, so the figures keep beside its buttons on every shape, and which
// windows of the screen they may appear in: only those are drawn (one small camera and picture
// each, under the screen's buttons), so a menu that stays up long pays for little more than the
// figures themselves. Without windows the whole screen is one.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class RenderTexture;
class Transform;
namespace ui {
class RawImage;
}
}  // namespace engine
class Player;
class PlayerData;

class FigureStage : public engine::Component {
public:
    // Authored: where the stage stands, away from the podium and any arena.
    engine::Vector3 _origin{-5000.0f, 0.0f, 0.0f};

    // One figure per seat for the first `count` seats of the players catalogue, each in the
    // skin its seat wears now, playing moves[i % size] from the start. Replaces earlier figures.
    void ShowSeats(int count, const std::vector<std::string>& moves);
    int figureCount() const { return static_cast<int>(_figures.size()); }
    Player* figure(int i) const;
    // What each seat shown wears (its skin, base body and colours), to tell when the figures are
    // out of date: a user skin edited in place keeps its id but not its colours.
    const std::vector<std::string>& shownLooks() const { return _looks; }
    static std::string SeatLook(const PlayerData& seat);

    // Stands figure i with its feet at a screen point (pixels, origin bottom-left), heightPx tall,
    // turned yawDegrees away from facing the viewer.
    void Place(int i, engine::Vector2 feet, float heightPx, float yawDegrees);
    // Fires an animator trigger on figure i ("run", "win", "jump1"...).
    void Play(int i, const char* trigger);
    // The parts of the screen (pixels) the figures are drawn in; empty: all of it.
    void SetWindows(std::vector<engine::Rect> windows);
    const std::vector<engine::Rect>& windows() const { return _wanted; }
    // Where a point of the stage shows on the screen, in pixels.
    engine::Vector2 WorldToScreen(engine::Vector3 world) const;

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Window {
        engine::Ref<engine::Camera> camera;
        engine::ui::RawImage* image = nullptr;
        std::shared_ptr<engine::RenderTexture> texture;
    };
    void BuildStage();
    void FitWindows();
    float PixelsPerUnit() const;
    engine::Vector3 ViewPoint(engine::Vector2 screen) const;  // on the view's plane through the eye

    engine::Ref<engine::GameObject> _stage;
    std::vector<engine::Ref<engine::Transform>> _spots;
    std::vector<engine::Ref<Player>> _figures;
    std::vector<std::string> _looks;
    std::vector<engine::Rect> _wanted;
    std::vector<Window> _windows;
};
