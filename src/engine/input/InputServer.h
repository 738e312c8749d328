#pragma once
// Owns the platform event pump. At each frame start it polls the window system (quit, resize,
// focus, keys, mouse, touches, pads), applies the frame's input and lets the event system deliver
// pointer notices. F11 toggles full screen.
#include "engine/core/Engine.h"

namespace engine {

class InputServer : public EngineServer {
public:
    // Registers the server with the engine; a second call returns the same one.
    static InputServer* Install();
    static void Shutdown();
    static InputServer* Get();

    void OnFrameStart() override;
    int order() const override { return -1000; }

private:
    InputServer() = default;
    void Pump();
    bool padsOpened_ = false;
};

}  // namespace engine
