#pragma once
// The little pop where a ball bursts: a flash and a ring of bits flying apart, gone when its
// animation ends.
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace content::cannons {

class BallBurst : public engine::Component {
public:
    void Awake() override;
};

const engine::Prefab& BallBurstTemplate();

inline constexpr float BURST_SECONDS = 0.4f;

}  // namespace content::cannons
