#pragma once
// The pre-game countdown. Its animation calls the operation "EndAnimation" on its last frame,
// which tells the in-game overlay that the match may start.
#include "engine/core/Callback.h"
#include "engine/core/Component.h"

class PreGameTimer : public engine::Component {
public:
    engine::Event<> OnEnd;

    void Awake() override;
    void EndAnimation() { OnEnd.Invoke(); }
};
