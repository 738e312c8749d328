/*
 * Eases an image's fill towards needFilled, which RefreshHealthBar sets and Update chases each
 * frame.
 */
#include "framework/widgets/HealthBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace org::quorvel::framework::widgets {

void HealthBar::Start() {
    needFilled = 1.0f;
    if (imageHealth) imageHealth->setFillAmount(1.0f);
}

void HealthBar::RefreshHealthBar(float filled) {
    needFilled = filled;
    // The delay leaves Update time to show the bar draining.
    if (filled <= 0.0f) engine::Object::Destroy(gameObject(), GONE_AFTER_SECONDS);
}

void HealthBar::Update() {
    if (!imageHealth) return;
    const float fill = imageHealth->fillAmount();
    if (fill == needFilled) return;
    // At 0.02 s a frame closes a fifth of the gap: 1 towards 0 gives 0.8, then 0.64. From 0.1 s on
    // it closes whole.
    imageHealth->setFillAmount(fill + (needFilled - fill) * std::min(1.0f, engine::Time::deltaTime() * 10.0f));
}

}  // namespace org::quorvel::framework::widgets
