#pragma once
// Owns the platform event pump. At each frame start it polls the window system (quit, resize,
// focus, keys, mouse, touches, pads), applies the frame's input and lets the event system deliver
// pointer notices. F11 and Alt+Enter toggle full screen.
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class InputServer : public EngineServer {
public:
    // Registers the server with the engine; a second call returns the same one.
    static InputServer* Install();
    static void Shutdown();
    static InputServer* Get();
    // A file of extra gamepad mappings in SDL's text form, read when pads are first opened (on top
    // of SDL's own database and the SDL_GAMECONTROLLERCONFIG variable). A missing file is fine.
    static void SetGamepadMappingsFile(std::string path);

    void OnFrameStart() override;
    int order() const override { return -1000; }

private:
    InputServer() = default;
    void Pump();
    bool padsOpened_ = false;
};

}  // namespace engine
