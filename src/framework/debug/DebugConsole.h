#pragma once
// The debug console of developer runs: a panel that slides in from the left edge with the log
// (filtered by type, auto-scrolling), an uptime clock, an error badge, a tab of vibration tests,
// and the frame-time and memory overlay in the top left corner.
#include "engine/core/Prefab.h"

namespace content::debug {

const engine::Prefab& DebugConsoleTemplate();

}  // namespace content::debug
