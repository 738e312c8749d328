#pragma once
// The console's badge of error and exception counts.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace org::quorvel::framework {

class DebugRightButton : public engine::Component {
public:
    void Start() override;
    void IncLogError();
    void IncExceptionError();

    int _countLogError = 0;
    int _countExceptionError = 0;
    bool logErrorBadgeShown = false;
    bool exceptionBadgeShown = false;
    // The layout shows the badges; called with (error count, exception count) after each change.
    std::function<void(int, int)> onBadgesChanged;
};

}  // namespace org::quorvel::framework
