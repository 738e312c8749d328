// Automation scripts: parsed or refused with the line named, never a fault.
#include <cstdint>
#include <string>

#include "engine/automation/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ScriptRunner runner;
    (void)runner.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    return 0;
}
