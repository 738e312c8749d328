#pragma once
// Process-wide configuration statics.
#include <memory>
#include <optional>
#include <string>

#include "framework/boot/AppData.h"

namespace org::quorvel::framework {

class BaseGameConfig {
public:
    // Set once by AppStart during start-up.
    static inline std::shared_ptr<org::quorvel::framework::AppData> AppData;
    // Nothing in the game sets it; empty means no effect.
    static inline std::optional<std::string> DefaultLanguage;

    static bool IsDebug() { return AppData && AppData->IsDebug; }
    // "v. " + Version + "." + VersionCode, e.g. "v. 1.2.7".
    static std::string Version() {
        return AppData ? "v. " + AppData->Version + "." + std::to_string(AppData->VersionCode) : std::string();
    }
    static BaseGameData* GameData() { return AppData ? AppData->Data.get() : nullptr; }
};

// The game's reward constants; fixed at start.
class GameConfig {
public:
    static constexpr int CoinsRewardMin = 30;
    static constexpr int CoinsRewardMax = 50;
    static constexpr int CoinsRerawdMultiplier = 3;
};

}  // namespace org::quorvel::framework
