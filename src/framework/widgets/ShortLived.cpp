/*
 * Moves or labels brief effects and destroys their objects. The muzzle flash and the coins text
 * set their timer in Start, the coin goes once it has fallen far enough, and the damage text has
 * no timer here: it waits for Deactivate.
 */
#include "framework/widgets/ShortLived.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace org::quorvel::framework::widgets {

void DropCoin::Start() {
    if (!rt) rt = GetComponent<engine::ui::RectTransform>();
    // Random speeds keep coins dropped together from falling in step.
    speed = engine::Random::Range(700.0f, 1500.0f);
    rotateSpeed = engine::Random::Range(100.0f, 300.0f);
}

void DropCoin::Update() {
    if (!rt) return;
    const float dt = engine::Time::deltaTime();
    engine::Vector2 p = rt->anchoredPosition();
    p.y -= speed * dt;
    rt->setAnchoredPosition(p);
    transform()->Rotate(engine::Vector3(0, 0, 1), rotateSpeed * dt);
    // The gain follows the frame rate: 60 frames add 600 units per second, 30 add 300.
    speed += 10.0f;  // per frame, as the effect was tuned
    if (p.y < GONE_BELOW_Y) engine::Object::Destroy(gameObject());
}

void HeadshotText::SetText(const std::string& text) {
    if (textDamage) textDamage->setText(text);
}

void HeadshotText::Deactivate() { engine::Object::Destroy(gameObject()); }

void MuzzleFlash::Start() { engine::Object::Destroy(gameObject(), LIFE_SECONDS); }

void PlusCoinsInGame::Start() { engine::Object::Destroy(gameObject(), LIFE_SECONDS); }

void PlusCoinsInGame::SetVaue(int value) {
    if (textCoins) textCoins->setText("+" + std::to_string(value));
}

}  // namespace org::quorvel::framework::widgets
