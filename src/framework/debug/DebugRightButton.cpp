/*
 * Counts errors and exceptions and reports both totals through one callback after each increment.
 * Start clears only the shown flags; counts gathered before it are kept and reported.
 */
#include "framework/debug/DebugRightButton.h"

namespace org::quorvel::framework {

void DebugRightButton::Start() {
    logErrorBadgeShown = false;
    exceptionBadgeShown = false;
    if (onBadgesChanged) onBadgesChanged(_countLogError, _countExceptionError);
}

void DebugRightButton::IncLogError() {
    ++_countLogError;
    logErrorBadgeShown = true;
    if (onBadgesChanged) onBadgesChanged(_countLogError, _countExceptionError);
}

void DebugRightButton::IncExceptionError() {
    ++_countExceptionError;
    exceptionBadgeShown = true;
    if (onBadgesChanged) onBadgesChanged(_countLogError, _countExceptionError);
}

}  // namespace org::quorvel::framework
