#pragma once
// One colour slot in the customise menu's row: a swatch with the slot's name and a marker while
// it is the slot being coloured.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "skins/SkinsData.h"

namespace engine {
class Animator;
class GameObject;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

class ColorCell : public engine::Component {
public:
    using Callback = std::function<void(ColorCell*)>;

    // Authored.
    engine::ui::RectTransform* _rt = nullptr;
    engine::ui::Image* _colorImage = nullptr;
    engine::ui::Text* _nameText = nullptr;
    engine::GameObject* _selectedGO = nullptr;

    void Start() override;
    void Init(const ColorSkinData& data, engine::Vector2 pos, Callback callback);
    void SetSelected(bool value);
    void ChangeColor(engine::Color color);
    void Activate();

    engine::Vector2 Size() const;
    engine::Color Color() const;
    const std::string& Name() const { return _data.Name; }

private:
    ColorSkinData _data;
    Callback _selectedCellCallback;
    engine::Animator* _animator = nullptr;
};
