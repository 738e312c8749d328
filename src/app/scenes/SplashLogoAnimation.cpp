#include "app/scenes/SplashLogoAnimation.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "framework/scenes/LogoViewNew.h"

namespace tw = engine::tween;

float SplashLogoAnimation::Duration() const {
    const float letters = _letters.empty() ? 0.0f : _letterStep * static_cast<float>(_letters.size() - 1) + _letterPop;
    return letters + 0.3f + _hold;
}

void SplashLogoAnimation::Start() {
    auto seq = tw::NewSequence();
    seq.SetTarget(transform());
    float at = 0.0f;
    for (engine::Transform* letter : _letters) {
        letter->setLocalScale(engine::Vector3::zero());
        seq.Insert(at, tw::Scale(letter, 1.0f, _letterPop).SetEase(tw::Ease::OutBack));
        at += _letterStep;
    }
    const float lettersEnd = _letters.empty() ? 0.0f : at - _letterStep + _letterPop;
    if (_title) seq.Insert(lettersEnd, tw::PunchScale(_title, {0.12f, 0.12f, 0.12f}, 0.3f, 1, 1.0f));
    seq.InsertCallback(lettersEnd + 0.3f + _hold, [view = engine::Ref<org::quorvel::framework::scenes::LogoViewNew>(
                                                      _logoView)] {
        if (view) view->AnimationComplete();
    });
}
