#pragma once
// The pre-game countdown. Its animation calls "CountTick" as each digit shows and "CountGo" with
// the last word (each plays its beep), and "EndAnimation" on its last frame, which tells the
// in-game overlay that the match may start.
#include "engine/core/Callback.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

class PreGameTimer : public engine::Component {
public:
    engine::Event<> OnEnd;

    // Longest hold behind a scene load, so a stuck loader cannot keep the match from starting.
    static constexpr float MAX_LOADER_WAIT = 3.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void EndAnimation() { OnEnd.Invoke(); }

private:
    // The countdown waits until the scene loader has faded back in: a "3" under the black is lost.
    void HoldWhileLoading();
    float _waited = 0.0f;
    bool _holding = false;
};
