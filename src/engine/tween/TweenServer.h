#pragma once
// Advances every running tween once per frame, after the components' updates and routines.
#include "engine/core/Engine.h"

namespace engine::tween {

class TweenServer : public EngineServer {
public:
    // Adds the server to the engine once; creating a tween installs it too.
    static void Install();
    static TweenServer& Instance();

    void OnAfterUpdate() override;
    int order() const override { return 0; }

private:
    TweenServer() = default;
    bool installed_ = false;
};

}  // namespace engine::tween
