#pragma once
// Steps the 2D world in the engine's fixed steps.
#include "engine/core/Engine.h"

namespace engine {

class PhysicsServer2D final : public EngineServer {
public:
    static void Install();
    static void Shutdown();
    void OnFixedStep(float dt) override;
    int order() const override { return -90; }
};

}  // namespace engine
