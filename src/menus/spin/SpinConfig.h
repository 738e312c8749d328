#pragma once
// The wheel's prizes, one per segment in wheel order, and the colours the segments take in turn.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "framework/services/save/ServiceSaveData.h"

struct SpinPrizeConfig {
    std::string Name;  // a resource of the player record ("coin", "gem")
    int Count = 0;
};

class SpinConfig {
public:
    static constexpr std::string_view RESOURCE_FILE = "data/spin.json";

    std::vector<engine::Color> Colors;
    std::vector<SpinPrizeConfig> Prizes;

    // The packaged wheel. A prize without a resource or with an amount below 1 is left out, and a
    // count of prizes that does not divide 360 is reported (the wheel would stop off its segments);
    // a missing or unreadable file gives a wheel without prizes. All logged.
    static std::unique_ptr<SpinConfig> LoadDefault();
    static std::unique_ptr<SpinConfig> FromJson(std::string_view json, std::string_view source);
};

template <>
struct org::quorvel::framework::services::JsonRecord<SpinConfig> {
    // False only when the text is no JSON object; bad colours and prizes are left out, each logged.
    static bool Read(std::string_view json, SpinConfig& out);
};
