/*
 * Turns two JSON catalogues into the game's skin data and connects it to the skins controller and
 * the players. The load functions read a file and hand its text to the FromJson functions, which
 * check it record by record: a bad record is logged and skipped while the rest go on, and only
 * text that isn't a catalogue at all gives null. Base skins must come first, because a coloured
 * skin finds its base by name in that catalogue and takes its colour slots from it.
 * InitSkinsController keeps that order and owns both results.
 */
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
#include "framework/assets/JsonFields.h"
#include "framework/log/Log.h"
#include "framework/progress/UserDataController.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"
#include "skins/SkinSpawn.h"
#include "skins/SkinView.h"
#include "skins/SkinsController.h"

using nlohmann::json;
using org::quorvel::framework::JsonFields;
using org::quorvel::framework::ForEachRecord;

namespace content::skins {
namespace {

// False only when the file can't be opened, and out is then left alone. An empty file reads fine
// as empty text, which the JSON parser then turns down.
bool ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// A path given by the caller is used as it stands; only the default goes through AssetPath.
std::string PathOr(const std::string& path, std::string_view relative) {
    return path.empty() ? org::quorvel::framework::AssetPath(std::string(relative)) : path;
}

// Icons are optional art: a missing file leaves the entry without one.
std::shared_ptr<engine::Texture2D> OptionalTexture(const std::string& relative) {
    if (relative.empty()) return nullptr;
    const std::string path = org::quorvel::framework::AssetPath(relative);
    // Probed first, so a missing icon is never passed to Load.
    if (!std::ifstream(path)) return nullptr;
    return engine::Texture2D::Load(path);
}

bool PriceTypeFrom(const json& j, PriceType& out) {
    if (j.is_number_integer()) {
        const auto n = org::quorvel::framework::WholeNumber<int>(j);
        if (!n) return false;
        out = static_cast<PriceType>(*n);
        return true;
    }
    if (!j.is_string()) return false;
    // Names must match exactly, capitals included: "GEM" is accepted, "gem" is refused and leaves
    // out as it was.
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
        // Alpha starts at 1, so [1, 0.5, 0] reads as (1, 0.5, 0, 1). The numbers are used as
        // given, not divided by 255, and out is written only once all of them have passed.
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            const auto v = org::quorvel::framework::FiniteFloat(j[i]);
            if (!v) return false;
            c[i] = *v;
        }
        out = engine::Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<SkinsData> SkinsDataFromJson(std::string_view text, const std::string& file) {
    constexpr const char* title = "SkinsData.FromJson";
    // With exceptions turned off, bad syntax comes back as a discarded value, which has to be
    // tested before the lookups.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("Skins") || !j["Skins"].is_array()) {
        Log::E(title, file + ": not a skins catalogue (no \"Skins\" list)");
        return nullptr;
    }
    auto data = std::make_unique<SkinsData>();
    std::set<std::string> names;
    const json& list = j["Skins"];
    // The skin joins the list only at the end of this lambda, so each early return drops just the
    // current record.
    ForEachRecord(list, title, file, "Name", [&](const json& e, const JsonFields& f) {
        SkinData skin;
        if (!f.RequiredString("Name", skin.Name)) return;
        // The name counts as taken from here on, even if a later check skips this record.
        if (!names.insert(skin.Name).second) {
            f.Reject("Name", "repeats an earlier skin's name", "the record is skipped");
            return;
        }
        const std::string body = f.String("Body");
        skin.Prefab = SkinBody(body);
        if (!skin.Prefab) {
            f.Reject("Body", "names no known body (\"" + body + "\")", "the record is skipped");
            return;
        }
        // An absent field keeps SkinData's default, while a present but unreadable one costs the
        // whole record, so a typo can't pass for the default.
        if (f.Has("PriceType") && !PriceTypeFrom(e["PriceType"], skin.PriceType)) {
            f.Reject("PriceType", "must be COIN, GEM, COIN_GEMS or REWARD_AD, not " + e["PriceType"].dump(), "the record is skipped");
            return;
        }
        if (f.Has("PriceValue") && !e["PriceValue"].is_number_integer()) {
            f.Reject("PriceValue", "must be a whole number, not " + e["PriceValue"].dump(), "the record is skipped");
            return;
        }
        skin.PriceValue = f.Int("PriceValue", 0);
        skin.IconName = f.String("Icon");
        // A missing icon file leaves Icon unset, but IconName is kept.
        if (auto texture = OptionalTexture(skin.IconName)) skin.Icon = engine::Sprite::Create(texture);
        data->Skins.push_back(std::move(skin));
    });
    return data;
}

std::unique_ptr<ColoredSkinsData> ColoredSkinsDataFromJson(std::string_view text, const SkinsData& catalogue,
                                                           const std::string& file) {
    constexpr const char* title = "ColoredSkinsData.FromJson";
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("Skins") || !j["Skins"].is_array()) {
        Log::E(title, file + ": not a coloured skins catalogue (no \"Skins\" list)");
        return nullptr;
    }
    auto data = std::make_unique<ColoredSkinsData>();
    std::set<int> ids;
    const json& list = j["Skins"];
    ForEachRecord(list, title, file, "Name", [&](const json& e, const JsonFields& f) {
        // Checked ahead of the read below, whose fallback of 0 would otherwise let a missing id
        // pass as skin 0.
        if (!f.Has("Id") || !e["Id"].is_number_integer()) {
            f.Reject("Id", std::string("must be a whole number") + (f.Has("Id") ? ", not " + e["Id"].dump() : ", and is missing"),
                     "the record is skipped");
            return;
        }
        auto skin = std::make_shared<ColoredSkinData>();
        skin->Id = f.Int("Id", 0);
        skin->Name = f.String("Name");
        skin->SkinName = f.String("SkinName");
        skin->IsReadOnly = f.Bool("IsReadOnly", true);
        const std::string id = std::to_string(skin->Id);
        if (!ids.insert(skin->Id).second) {
            f.Reject("Id", "repeats an earlier coloured skin's id " + id, "the record is skipped");
            return;
        }
        const SkinData* base = nullptr;
        for (const auto& s : catalogue.Skins)
            if (s.Name == skin->SkinName) base = &s;
        if (!base) {
            f.Reject("SkinName", "names no skin of the catalogue (\"" + skin->SkinName + "\")", "the record is skipped");
            return;
        }
        // Starts with the base skin's slots in full, then overwrites those the record names. On
        // the bunny body, a record naming just Ears keeps the base colours of Fur, Tail and Paws.
        skin->Colors = base->Prefab.Colors();
        if (const json* colors = f.Array("Colors")) {
            for (const auto& c : *colors) {
                const std::string name = c.is_object() && c.contains("Name") && c["Name"].is_string() ? c["Name"].get<std::string>() : "";
                engine::Color color;
                if (!c.is_object() || !c.contains("Color") || !ColorFrom(c["Color"], color)) {
                    f.Reject("Colors", "holds a bad colour " + c.dump() + " (want {\"Name\", \"Color\": \"#RRGGBB\" or [r, g, b]})",
                             "that colour is left out");
                    return;
                }
                bool found = false;
                for (auto& slot : skin->Colors) {
                    if (SkinSlotNameEquals(slot.Name, name)) {
                        slot.Color = color;
                        found = true;
                    }
                }
                // An unknown slot name costs that one colour; the loop goes on to the next.
                if (!found) f.Reject("Colors", skin->SkinName + " has no colour slot \"" + name + "\"", "that colour is left out");
            }
        }
        skin->_defaultTexture = OptionalTexture(f.String("Icon"));
        data->Skins.push_back(std::move(skin));
    });
    return data;
}

// Null both when the file can't be read and when its text is no catalogue. The resolved path is
// passed on so that the parser's log messages can name the file.
std::unique_ptr<SkinsData> LoadSkinsData(const std::string& path) {
    std::string text;
    const std::string file = PathOr(path, SKINS_FILE);
    if (!ReadText(file, text)) {
        Log::E("SkinsData.Load", "not find " + file);
        return nullptr;
    }
    return SkinsDataFromJson(text, file);
}

std::unique_ptr<ColoredSkinsData> LoadColoredSkinsData(const SkinsData& catalogue, const std::string& path) {
    std::string text;
    const std::string file = PathOr(path, COLORED_SKINS_FILE);
    if (!ReadText(file, text)) {
        Log::E("ColoredSkinsData.Load", "not find " + file);
        return nullptr;
    }
    return ColoredSkinsDataFromJson(text, catalogue, file);
}

void InitSkinsController() {
    static std::unique_ptr<SkinsData> skins;
    static std::unique_ptr<ColoredSkinsData> colored;
    if (!skins) skins = LoadSkinsData();
    // An empty catalogue stands in for a failed load, so Init gets non-null pointers. It also
    // means a later call won't try the load again.
    if (!skins) skins = std::make_unique<SkinsData>();
    if (!colored) colored = LoadColoredSkinsData(*skins);
    if (!colored) colored = std::make_unique<ColoredSkinsData>();
    // The controller gets bare pointers while the statics above keep ownership; a repeat call
    // passes the same two.
    SkinsController::Instance().Init(skins.get(), colored.get());
}

void InstallPlayerSkins() {
    Player::SetSkinFactory([](Player& player, const PlayerData& data) -> engine::GameObject* {
        // The skin is spawned under the player's own transform. If there is no view the factory
        // returns null, so the view is tested before it is asked for its object.
        SkinView* view = SpawnSeatSkin(data.PlayerId, player.transform());
        return view ? view->gameObject() : nullptr;
    });
}

}  // namespace content::skins
