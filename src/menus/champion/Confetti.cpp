/*
 * Lets a fixed pool of small images fall, each with a random size set once and a random flight set
 * at every launch. Enabling the component builds the pool if it is empty, restarts the clock and
 * launches every bit. Update then moves them on unscaled time and, once a bit is below the bottom
 * edge, sends it back to the top or switches it off, depending on the clock.
 */
#include "menus/champion/Confetti.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "party/data/SeatColors.h"
#include "shared/ui/UiStyle.h"

void Confetti::OnEnable() {
    if (_bits.empty()) Spawn();
    _age = 0.0f;
    for (Bit& b : _bits) Launch(b, false);
}

void Confetti::Spawn() {
    auto* own = dynamic_cast<engine::ui::RectTransform*>(transform());
    // Without a RectTransform the pool stays empty, so the loops over it do nothing and the next
    // enable tries again.
    if (!own) return;
    const engine::Color colors[] = {SEAT_COLORS[0], SEAT_COLORS[1], SEAT_COLORS[2], SEAT_COLORS[3], uistyle::COIN,
                                    uistyle::WHITE};
    for (int i = 0; i < _count; ++i) {
        engine::ui::Image* img = engine::ui::UIFactory::CreateImage("Bit" + std::to_string(i), own, colors[i % 6]);
        img->raycastTarget = false;
        auto* rt = img->rectTransform();
        // Anchored to the parent's bottom-left corner, so positions run from 0 to the width and
        // height that Launch reads.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->setSizeDelta({engine::Random::Range(14.0f, 24.0f), engine::Random::Range(24.0f, 40.0f)});
        _bits.push_back({rt, {}, {}, 0, 0, 0, 0});
    }
}

void Confetti::Launch(Bit& b, bool fromTop) {
    auto* own = dynamic_cast<engine::ui::RectTransform*>(transform());
    const auto r = own ? own->rect() : engine::Rect{};
    // The first burst fills the upper half at once; later bits come in over the top edge.
    const float y = fromTop ? r.height + 40.0f : engine::Random::Range(r.height * 0.45f, r.height * 1.3f);
    b.position = {engine::Random::Range(0.0f, r.width), y};
    b.velocity = {engine::Random::Range(-40.0f, 40.0f), -engine::Random::Range(160.0f, 300.0f)};
    b.angle = engine::Random::Range(0.0f, 360.0f);
    b.spin = engine::Random::Range(-260.0f, 260.0f);
    b.sway = engine::Random::Range(20.0f, 70.0f);
    b.phase = engine::Random::Range(0.0f, 6.28f);
    // A bit switched off at the end of an earlier run has to be made visible again.
    b.rt->gameObject()->SetActive(true);
    b.rt->setAnchoredPosition(b.position);
}

void Confetti::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    _age += dt;
    for (Bit& b : _bits) {
        if (!b.rt->gameObject()->activeSelf()) continue;
        b.position = b.position + b.velocity * dt;
        b.angle += b.spin * dt;
        // The sway goes only into the drawn x; stored in position it would pile up frame after
        // frame.
        const float x = b.position.x + b.sway * std::sin(_age * 3.0f + b.phase);
        b.rt->setAnchoredPosition({x, b.position.y});
        b.rt->setLocalRotation(engine::Quaternion::Euler(0, 0, b.angle));
        if (b.position.y < -50.0f) {
            if (_age < _seconds) Launch(b, true);
            else b.rt->gameObject()->SetActive(false);
        }
    }
}

int Confetti::flying() const {
    int n = 0;
    for (const Bit& b : _bits) n += b.rt->gameObject()->activeSelf() ? 1 : 0;
    return n;
}
