#pragma once
// Paper bits in the seats' colours raining over a screen for a few seconds after it appears.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine::ui {
class RectTransform;
}

class Confetti : public engine::Component {
public:
    int _count = 90;
    float _seconds = 6.0f;  // new bits stop falling in after this; those in the air land

    void OnEnable() override;
    void Update() override;
    int flying() const;

private:
    struct Bit {
        engine::ui::RectTransform* rt;
        engine::Vector2 position, velocity;
        float angle, spin, sway, phase;
    };
    void Spawn();
    void Launch(Bit& bit, bool fromTop);

    std::vector<Bit> _bits;
    float _age = 0.0f;
};
