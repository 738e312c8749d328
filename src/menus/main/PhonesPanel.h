#pragma once
// The main menu's way in for phones: while they are on, a QR code of the controller page's
// address (with its pairing code) and the address in words, for a phone that cannot scan.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
class Texture2D;
namespace ui {
class RawImage;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

class PhonesPanel : public engine::Component {
public:
    // Authored.
    engine::GameObject* _card = nullptr;
    engine::ui::RawImage* _qrImage = nullptr;
    engine::ui::Text* _addressText = nullptr;

    void OnEnable() override;
    void Update() override;

    // The panel under the main menu's root, hidden until phones are on.
    static PhonesPanel* Make(engine::Transform* root);

private:
    void Refresh();

    engine::ui::RectTransform* _holder = nullptr;
    bool _portrait = false;
    std::string _shownAddress;
    std::shared_ptr<engine::Texture2D> _texture;
};
