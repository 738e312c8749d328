/*
 * Runs an endless chain of delayed calls in which ScheduleNext leads to Pop and Pop back to
 * ScheduleNext.
 */
#include "menus/shop/Flare.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace tw = engine::tween;

void Flare::Start() {
    transform()->setLocalScale({0, 0, 0});
    ScheduleNext();
}

void Flare::ScheduleNext() { Invoke("Pop", engine::Random::Range(MIN_DELAY, MAX_DELAY), [this] { Pop(); }); }

void Flare::Pop() {
    const float r = engine::Random::Range(0.3f, 0.7f);
    const float d = engine::Random::Range(0.7f, 1.3f);
    tw::PunchScale(transform(), {r, r, r}, d, 1, 1.0f);
    tw::LocalRotateBy(transform(), {0, 0, 360}, d);
    // Waits out both tweens before the next delay begins, so pops start 1.7 to 11.3 s apart.
    Invoke("ScheduleNext", d, [this] { ScheduleNext(); });
}
