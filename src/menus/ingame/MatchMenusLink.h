#pragma once
// Lets the match core open this scene's pause and results screens. Lives on an object of the
// in-game menu scene; the hooks go when it does.
#include "engine/core/Component.h"

class MatchMenusLink : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _installed = false;
};
