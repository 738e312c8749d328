#pragma once
// The prize banner: pops up with the prize's icon and "+count", stays 2 s, then plays its hide and
// goes away 0.3 s later.
#include "engine/core/Component.h"
#include "menus/spin/SpinConfig.h"

namespace engine {
class Animator;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class ResourceIconView;

class SpinPrize : public engine::Component {
public:
    static constexpr float SHOW_SECONDS = 2.0f;
    static constexpr float HIDE_SECONDS = 0.3f;

    // Authored.
    ResourceIconView* _iconImage = nullptr;  // shows the prize's resource
    engine::ui::Text* _countText = nullptr;

    void Awake() override;
    void Init(const SpinPrizeConfig& data);

private:
    engine::Animator* _animator = nullptr;
};
