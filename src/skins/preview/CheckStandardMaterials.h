#pragma once
// Debug check: every 3 s (the first 3 s after its first frame) lists renderers still drawing
// with a stand-in "Standard" material instead of the game's own, so authoring slips show in the log.
#include "engine/core/Component.h"

class CheckStandardMaterials : public engine::Component {
public:
    static constexpr float PERIOD_SECONDS = 3.0f;

    void Start() override;

    // The renderers found with a "Standard" material on the last visit.
    int LastCount() const { return _lastCount; }
    int Visit();

private:
    int _lastCount = 0;
};
