#pragma once
#include "engine/core/Component.h"

namespace org::quorvel::framework {

// Marks a debug-only scene object: it stays visible only in debug builds.
class DebugElement : public engine::Component {
public:
    void Start() override;
};

}  // namespace org::quorvel::framework
