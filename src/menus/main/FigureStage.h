#pragma once
// The seats' figures on a small stage of their own, far from any scene's content, with its own
// light and an orthographic camera drawing them into a screen-sized picture: the raw image this
// component sits on, which a screen puts under its buttons. The screen says where each figure
// stands in screen pixels, so the figures keep beside the buttons on every shape.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
namespace ui {
class RawImage;
}
}  // namespace engine
class Player;

class FigureStage : public engine::Component {
public:
    // Authored.
    engine::ui::RawImage* _image = nullptr;
    engine::Vector3 _origin{-5000.0f, 0.0f, 0.0f};  // away from the podium and any arena

    // One figure per seat for the first `count` seats of the players catalogue, each in the
    // skin its seat wears now, playing moves[i % size] from the start. Replaces earlier figures.
    void ShowSeats(int count, const std::vector<std::string>& moves);
    int figureCount() const { return static_cast<int>(_figures.size()); }
    Player* figure(int i) const;
    // The saved skin of each seat shown, to tell when the figures are out of date.
    const std::vector<int>& shownSkins() const { return _skins; }

    // Stands figure i with its feet at a screen point (pixels, origin bottom-left), heightPx tall,
    // turned yawDegrees away from facing the viewer.
    void Place(int i, engine::Vector2 feet, float heightPx, float yawDegrees);
    // Fires an animator trigger on figure i ("run", "win", "jump1"...).
    void Play(int i, const char* trigger);
    engine::Camera* camera() const { return _camera.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BuildStage();

    engine::Ref<engine::GameObject> _stage;
    engine::Ref<engine::Camera> _camera;
    std::vector<engine::Ref<engine::Transform>> _spots;
    std::vector<engine::Ref<Player>> _figures;
    std::vector<int> _skins;
};
