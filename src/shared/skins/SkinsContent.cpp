#include "shared/skins/SkinsContent.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "shared/skins/SkinBodies.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "framework/assets/AssetPaths.h"
#include "framework/log/Log.h"
#include "framework/progress/UserDataController.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"
#include "skins/SkinSpawn.h"
#include "skins/SkinView.h"
#include "skins/SkinsController.h"

using nlohmann::json;

namespace content::skins {
namespace {

bool ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::string PathOr(const std::string& path, std::string_view relative) {
    return path.empty() ? org::quorvel::framework::AssetPath(std::string(relative)) : path;
}

// Icons are optional art: a missing file leaves the entry without one.
std::shared_ptr<engine::Texture2D> OptionalTexture(const std::string& relative) {
    if (relative.empty()) return nullptr;
    const std::string path = org::quorvel::framework::AssetPath(relative);
    if (!std::ifstream(path)) return nullptr;
    return engine::Texture2D::Load(path);
}

bool PriceTypeFrom(const json& j, PriceType& out) {
    if (j.is_number_integer()) {
        out = static_cast<PriceType>(j.get<int>());
        return true;
    }
    if (!j.is_string()) return false;
    static const std::pair<const char*, PriceType> names[] = {
        {"COIN", PriceType::COIN}, {"GEM", PriceType::GEM}, {"COIN_GEMS", PriceType::COIN_GEMS}, {"REWARD_AD", PriceType::REWARD_AD}};
    for (const auto& [n, v] : names) {
        if (j.get<std::string>() == n) {
            out = v;
            return true;
        }
    }
    return false;
}

bool ColorFrom(const json& j, engine::Color& out) {
    if (j.is_string()) {
        auto c = engine::Color::FromHex(j.get<std::string>());
        if (!c) return false;
        out = *c;
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (const auto& v : j)
            if (!v.is_number()) return false;
        out = engine::Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
        return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<SkinsData> SkinsDataFromJson(std::string_view text) {
    constexpr const char* title = "SkinsData.FromJson";
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("Skins") || !j["Skins"].is_array()) {
        Log::E(title, "not a skins catalogue");
        return nullptr;
    }
    auto data = std::make_unique<SkinsData>();
    std::set<std::string> names;
    for (const auto& e : j["Skins"]) {
        if (!e.is_object() || !e.contains("Name") || !e["Name"].is_string()) {
            Log::E(title, "skin without a name");
            continue;
        }
        SkinData skin;
        skin.Name = e["Name"].get<std::string>();
        if (!names.insert(skin.Name).second) {
            Log::E(title, "repeated skin name = " + skin.Name);
            continue;
        }
        const std::string body = e.value("Body", std::string());
        skin.Prefab = SkinBody(body);
        if (!skin.Prefab) {
            Log::E(title, "unknown body = " + body + " for skin " + skin.Name);
            continue;
        }
        if (e.contains("PriceType") && !PriceTypeFrom(e["PriceType"], skin.PriceType)) {
            Log::E(title, "bad price type for skin " + skin.Name);
            continue;
        }
        if (e.contains("PriceValue") && !e["PriceValue"].is_number_integer()) {
            Log::E(title, "bad price for skin " + skin.Name);
            continue;
        }
        skin.PriceValue = e.value("PriceValue", 0);
        skin.IconName = e.value("Icon", std::string());
        if (auto texture = OptionalTexture(skin.IconName)) skin.Icon = engine::Sprite::Create(texture);
        data->Skins.push_back(std::move(skin));
    }
    return data;
}

std::unique_ptr<ColoredSkinsData> ColoredSkinsDataFromJson(std::string_view text, const SkinsData& catalogue) {
    constexpr const char* title = "ColoredSkinsData.FromJson";
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("Skins") || !j["Skins"].is_array()) {
        Log::E(title, "not a coloured skins catalogue");
        return nullptr;
    }
    auto data = std::make_unique<ColoredSkinsData>();
    std::set<int> ids;
    for (const auto& e : j["Skins"]) {
        if (!e.is_object() || !e.contains("Id") || !e["Id"].is_number_integer()) {
            Log::E(title, "coloured skin without an id");
            continue;
        }
        auto skin = std::make_shared<ColoredSkinData>();
        skin->Id = e["Id"].get<int>();
        skin->Name = e.value("Name", std::string());
        skin->SkinName = e.value("SkinName", std::string());
        skin->IsReadOnly = e.value("IsReadOnly", true);
        const std::string id = std::to_string(skin->Id);
        if (!ids.insert(skin->Id).second) {
            Log::E(title, "repeated coloured skin id = " + id);
            continue;
        }
        const SkinData* base = nullptr;
        for (const auto& s : catalogue.Skins)
            if (s.Name == skin->SkinName) base = &s;
        if (!base) {
            Log::E(title, "coloured skin " + id + " has an unknown base skin = " + skin->SkinName);
            continue;
        }
        skin->Colors = base->Prefab.Colors();
        for (const auto& c : e.value("Colors", json::array())) {
            const std::string name = c.is_object() ? c.value("Name", std::string()) : std::string();
            engine::Color color;
            if (!c.is_object() || !c.contains("Color") || !ColorFrom(c["Color"], color)) {
                Log::E(title, "bad colour " + name + " in coloured skin " + id);
                continue;
            }
            bool found = false;
            for (auto& slot : skin->Colors) {
                if (SkinSlotNameEquals(slot.Name, name)) {
                    slot.Color = color;
                    found = true;
                }
            }
            if (!found) Log::E(title, "coloured skin " + id + ": " + skin->SkinName + " has no colour slot " + name);
        }
        skin->_defaultTexture = OptionalTexture(e.value("Icon", std::string()));
        data->Skins.push_back(std::move(skin));
    }
    return data;
}

std::unique_ptr<SkinsData> LoadSkinsData(const std::string& path) {
    std::string text;
    const std::string file = PathOr(path, SKINS_FILE);
    if (!ReadText(file, text)) {
        Log::E("SkinsData.Load", "not find " + file);
        return nullptr;
    }
    return SkinsDataFromJson(text);
}

std::unique_ptr<ColoredSkinsData> LoadColoredSkinsData(const SkinsData& catalogue, const std::string& path) {
    std::string text;
    const std::string file = PathOr(path, COLORED_SKINS_FILE);
    if (!ReadText(file, text)) {
        Log::E("ColoredSkinsData.Load", "not find " + file);
        return nullptr;
    }
    return ColoredSkinsDataFromJson(text, catalogue);
}

void InitSkinsController() {
    static std::unique_ptr<SkinsData> skins;
    static std::unique_ptr<ColoredSkinsData> colored;
    if (!skins) skins = LoadSkinsData();
    if (!skins) skins = std::make_unique<SkinsData>();
    if (!colored) colored = LoadColoredSkinsData(*skins);
    if (!colored) colored = std::make_unique<ColoredSkinsData>();
    SkinsController::Instance().Init(skins.get(), colored.get());
}

void InstallPlayerSkins() {
    Player::SetSkinFactory([](Player& player, const PlayerData& data) -> engine::GameObject* {
        SkinView* view = SpawnSeatSkin(data.PlayerId, player.transform());
        return view ? view->gameObject() : nullptr;
    });
}

}  // namespace content::skins
