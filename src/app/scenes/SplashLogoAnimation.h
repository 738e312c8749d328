#pragma once
// The splash's logo animation: the letters of the title pop in one after another, the title
// bounces once, then the logo view hears that the animation is over.
#include <vector>

#include "engine/core/Component.h"

namespace org::quorvel::framework::scenes {
class LogoViewNew;
}

class SplashLogoAnimation : public engine::Component {
public:
    std::vector<engine::Transform*> _letters;
    engine::Transform* _title = nullptr;
    org::quorvel::framework::scenes::LogoViewNew* _logoView = nullptr;
    float _letterStep = 0.07f;   // seconds between two letters
    float _letterPop = 0.35f;    // one letter's pop
    float _hold = 0.8f;          // the finished logo stays this long

    void Start() override;
    // The whole animation's length.
    float Duration() const;
};
