#pragma once
// The wheel's rim: one decoration (a light) per prize, evenly round.
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

class SpinConfig;

class SpinBorder : public engine::Component {
public:
    // Authored.
    engine::Prefab _circlePrefab;
    const SpinConfig* _spinConfig = nullptr;

    void Start() override;
};
