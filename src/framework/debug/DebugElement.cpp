/*
 * Sets the owning object's active state once, at start, from the configuration's debug flag.
 */
#include "framework/debug/DebugElement.h"

#include "engine/core/GameObject.h"
#include "framework/boot/BaseGameConfig.h"

namespace org::quorvel::framework {

void DebugElement::Start() { gameObject()->SetActive(BaseGameConfig::IsDebug()); }

}  // namespace org::quorvel::framework
