#pragma once
// One language of the language menu: its own name, coloured and marked while it is the game's
// language; a tap raises OnClick.
#include <memory>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine
namespace org::quorvel::framework {
struct LocalizationData;
}

class LanguageCell : public engine::Component {
public:
    // Authored.
    engine::ui::Image* _bgImage = nullptr;
    engine::ui::Text* _titleTxt = nullptr;
    engine::GameObject* _selectedImage = nullptr;
    engine::Color _activeColor = engine::Color::white();
    engine::Color _passiveColor = engine::Color::white();

    engine::Event<LanguageCell*> OnClick;

    void Awake() override;
    void Init(std::shared_ptr<org::quorvel::framework::LocalizationData> data, float x, float y);
    void SetSelected(bool value);

    const std::shared_ptr<org::quorvel::framework::LocalizationData>& Data() const { return _data; }
    bool IsSelected() const { return _isSelected; }
    engine::Vector2 Position() const;

private:
    engine::ui::RectTransform* _rt = nullptr;
    std::shared_ptr<org::quorvel::framework::LocalizationData> _data;
    bool _isSelected = false;
};
