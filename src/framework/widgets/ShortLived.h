#pragma once
// Small effects that live a moment: a coin falling down the screen, a damage text, a muzzle flash,
// a "+N" coins text. Each removes its own object when it is done.
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace org::quorvel::framework::widgets {

class DropCoin : public engine::Component {
public:
    engine::ui::RectTransform* rt = nullptr;
    float speed = 0.0f;        // UI units per second, growing by 10 every frame
    float rotateSpeed = 0.0f;  // degrees per second about the view axis
    static constexpr float GONE_BELOW_Y = -2000.0f;

    void Start() override;
    void Update() override;
};

class HeadshotText : public engine::Component {
public:
    engine::ui::Text* textDamage = nullptr;
    void SetText(const std::string& text);
    void Deactivate();
};

class MuzzleFlash : public engine::Component {
public:
    static constexpr float LIFE_SECONDS = 0.2f;
    void Start() override;
};

class PlusCoinsInGame : public engine::Component {
public:
    engine::ui::Text* textCoins = nullptr;
    static constexpr float LIFE_SECONDS = 1.5f;
    void Start() override;
    void SetVaue(int value);
};

}  // namespace org::quorvel::framework::widgets
