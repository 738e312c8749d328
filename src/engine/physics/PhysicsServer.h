#pragma once
// Steps the 3D world in the engine's fixed steps and shows interpolated poses between them.
#include "engine/core/Engine.h"

namespace engine {

class PhysicsServer final : public EngineServer {
public:
    // Registers the one server with the engine; a second call does nothing.
    static void Install();
    static void Shutdown();
    static bool installed();

    void OnFixedStep(float dt) override;
    void OnAfterFixedSteps() override;
    int order() const override { return -100; }
};

}  // namespace engine
