#pragma once
// A sparkle on a pack: now and then (1 to 10 s apart, game time) it pops up from nothing while it
// spins once round, and shrinks back.
#include "engine/core/Component.h"

class Flare : public engine::Component {
public:
    static constexpr float MIN_DELAY = 1.0f;
    static constexpr float MAX_DELAY = 10.0f;

    void Start() override;
    void Pop();

private:
    void ScheduleNext();
};
