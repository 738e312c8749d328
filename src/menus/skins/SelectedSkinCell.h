#pragma once
// A seat's tile on the players' skins menu: framed in the seat's colour, with the icon and name of
// the coloured skin the seat plays with. It follows the seat's resource as it changes.
#include <string>
#include <string_view>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
class Transform;
namespace ui {
class Image;
class RawImage;
class Text;
}  // namespace ui
}  // namespace engine

class SelectedSkinCell : public engine::Component {
public:
    // Authored.
    std::string _playerId;
    engine::ui::Image* _borderImage = nullptr;
    engine::ui::RawImage* _iconImage = nullptr;
    engine::ui::Text* _nameText = nullptr;

    engine::Event<SelectedSkinCell*> OnClick;

    const std::string& PlayerId() const { return _playerId; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Shows the seat's current skin.
    void Refresh();
    void SetSelected(bool value);

private:
    void OnUserUpdate(std::string_view resourceId, int value, engine::Transform* from);

    engine::Animator* _animator = nullptr;
    bool _subscribed = false;
};
