#pragma once
// One pack button of the shop, bound by its id to an entry of the shop's data. A rewarded pack
// grants after a watched video (its reward button is greyed while none is ready); a price-type-2
// pack grants at a tap. Grants fly from the pack into the coin bar.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine
class ResourceIconView;
struct ShopElementData;

class ShopItem : public engine::Component {
public:
    // Authored.
    std::string _id;
    engine::ui::Text* _valueText = nullptr;
    // Icon slots in the pack, one per granted resource in order; slots past the last are hidden.
    // The used slots are centred in a row, this far apart.
    std::vector<ResourceIconView*> _icons;
    float _iconSpacing = 164.0f;
    // The video badge of rewarded packs, and the badge of packs granted at a tap.
    engine::GameObject* _rewardBadge = nullptr;
    engine::GameObject* _freeBadge = nullptr;

    const std::string& Id() const { return _id; }
    // Null: the pack has no entry (logged) and takes no taps.
    void Init(const ShopElementData* data);
    void OnClick();

    const ShopElementData* data() const { return _data; }

    void Start() override;

private:
    void Grant();
    void SetGranting(bool value);

    const ShopElementData* _data = nullptr;
};
