#pragma once
// The splash: once the logo has played (and the texts are ready), asks for the first real scene.
#include "engine/core/Component.h"

namespace org::quorvel::framework::scenes {

class LogoViewNew;

class Preloader : public engine::Component {
public:
    LogoViewNew* _logoView = nullptr;
    bool _logoComplete = false;
    bool _dictionaryComplete = false;

    void Awake() override;
    void GoNextScene();

private:
    void OnLogoComplete();
};

}  // namespace org::quorvel::framework::scenes
