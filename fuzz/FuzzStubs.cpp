// The few game symbols the fuzzed decoder reaches, without the rest of the game.
#include "framework/log/Log.h"
#include "framework/progress/ResourcesConfigData.h"

namespace org::quorvel::framework {
void Log::E(std::string_view, std::string_view) {}
}  // namespace org::quorvel::framework

const ResourceConfig* ResourcesConfigData::Find(std::string_view) const { return nullptr; }
