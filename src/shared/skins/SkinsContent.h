#pragma once
// The authored skin catalogues: base skins ("data/skins.json") and the default coloured skins
// ("data/colored_skins.json"), with the bodies of SkinBodies.h.
#include <memory>
#include <string>
#include <string_view>

#include "skins/SkinsData.h"

namespace content::skins {

inline constexpr std::string_view SKINS_FILE = "data/skins.json";
inline constexpr std::string_view COLORED_SKINS_FILE = "data/colored_skins.json";

// Entries with an unknown body or a repeated name are left out with a logged error. Null (logged)
// when the text is not a catalogue.
std::unique_ptr<SkinsData> SkinsDataFromJson(std::string_view text, const std::string& file = std::string(SKINS_FILE));
// Colours come in the base skin's slot order; a slot the entry does not name keeps the base
// skin's colour, a name the base skin lacks is logged and dropped. Entries whose base skin is not
// in the catalogue, or whose id repeats, are left out with a logged error.
std::unique_ptr<ColoredSkinsData> ColoredSkinsDataFromJson(std::string_view text, const SkinsData& catalogue,
                                                           const std::string& file = std::string(COLORED_SKINS_FILE));

// Read from the assets folder (or the given file path).
std::unique_ptr<SkinsData> LoadSkinsData(const std::string& path = {});
std::unique_ptr<ColoredSkinsData> LoadColoredSkinsData(const SkinsData& catalogue, const std::string& path = {});

// Loads both catalogues once and hands them to SkinsController.Init; they live for the process.
void InitSkinsController();

// Lets Player.Init build every seat's chosen coloured skin.
void InstallPlayerSkins();

}  // namespace content::skins
