#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "framework/assets/AssetPaths.h"
#include "framework/log/Log.h"
#include "party/controls/ControlKinds.h"
#include "party/data/MiniGameData.h"
#include "party/data/PlayersData.h"
#include "party/data/SeatColors.h"

using nlohmann::json;

namespace {

bool ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

template <class E>
E EnumFrom(const json& j, std::initializer_list<std::pair<const char*, E>> names, E fallback, const char* what) {
    if (j.is_number_integer()) return static_cast<E>(j.get<int>());
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        for (const auto& [n, v] : names)
            if (s == n) return v;
        Log::E("MiniGamesData.FromJson", std::string("unknown ") + what + " = " + s);
    }
    return fallback;
}

UserControlType ControlFrom(const json& j) {
    return EnumFrom<UserControlType>(j, {{"UNKNOWN", UserControlType::UNKNOWN}, {"JOYSTICK", UserControlType::JOYSTICK},
                                         {"TAP_BUTTON", UserControlType::TAP_BUTTON}},
                                     UserControlType::UNKNOWN, "control type");
}

GameEndChecker ElementFrom(const json& j) {
    return EnumFrom<GameEndChecker>(j, {{"UNKNOWN", GameEndChecker::UNKNOWN}, {"DEAD", GameEndChecker::DEAD},
                                        {"TIMER", GameEndChecker::TIMER}, {"SCORE", GameEndChecker::SCORE},
                                        {"LIVES", GameEndChecker::LIVES}},
                                    GameEndChecker::UNKNOWN, "element");
}

PlayersFinishSortedType SortFrom(const json& j) {
    return EnumFrom<PlayersFinishSortedType>(j, {{"None", PlayersFinishSortedType::None},
                                                 {"Reverse", PlayersFinishSortedType::Reverse},
                                                 {"BestScore", PlayersFinishSortedType::BestScore}},
                                             PlayersFinishSortedType::None, "sort type");
}

}  // namespace

const char* ToString(UserControlType type) {
    if (const ControlKind* kind = FindControlKind(type)) return kind->name;
    return type == UserControlType::UNKNOWN ? "UNKNOWN" : "?";
}

const char* ToString(GameEndChecker type) {
    switch (type) {
        case GameEndChecker::UNKNOWN: return "UNKNOWN";
        case GameEndChecker::DEAD: return "DEAD";
        case GameEndChecker::TIMER: return "TIMER";
        case GameEndChecker::SCORE: return "SCORE";
        case GameEndChecker::LIVES: return "LIVES";
    }
    return "?";
}

const char* ToString(PlayersFinishSortedType type) {
    switch (type) {
        case PlayersFinishSortedType::None: return "None";
        case PlayersFinishSortedType::Reverse: return "Reverse";
        case PlayersFinishSortedType::BestScore: return "BestScore";
    }
    return "?";
}

bool MiniGameData::ContainsUiElement(GameEndChecker type) const {
    for (auto e : ElementsForUI)
        if (e == type) return true;
    return false;
}

const MiniGameData* MiniGamesData::Find(std::string_view name) const {
    for (const auto& g : MiniGames)
        if (g.Name == name) return &g;
    return nullptr;
}

MiniGamesData MiniGamesData::FromJson(std::string_view text) {
    MiniGamesData out;
    json root = json::parse(text, nullptr, false);
    const json* list = nullptr;
    if (root.is_object() && root.contains("MiniGames")) list = &root["MiniGames"];
    else if (root.is_array()) list = &root;
    if (!list || !list->is_array()) {
        Log::E("MiniGamesData.FromJson", "no MiniGames list");
        return out;
    }
    for (const auto& j : *list) {
        if (!j.is_object()) {
            Log::E("MiniGamesData.FromJson", "entry is not an object");
            continue;
        }
        MiniGameData g;
        g.Name = j.value("Name", std::string());
        g.IsAvailable = j.value("IsAvailable", false);
        g.ForPlayer1 = j.value("ForPlayer1", false);
        g.ForPlayer234 = j.value("ForPlayer234", false);
        g.Title = j.value("Title", std::string());
        if (j.contains("ControlType")) g.ControlType = ControlFrom(j["ControlType"]);
        g.PreviewPath = j.value("Preview", std::string());
        g.SceneName = j.value("SceneName", std::string());
        if (j.contains("ElementsForUI") && j["ElementsForUI"].is_array())
            for (const auto& e : j["ElementsForUI"]) g.ElementsForUI.push_back(ElementFrom(e));
        if (j.contains("PlayersFinishSortedType")) g.PlayersFinishSortedType = SortFrom(j["PlayersFinishSortedType"]);
        g.Lives = j.value("Lives", 0);
        g.Score = j.value("Score", 0);
        g.Seconds = j.value("Seconds", 0);
        out.MiniGames.push_back(std::move(g));
    }
    return out;
}

MiniGamesData MiniGamesData::Load(const std::string& path) {
    const std::string file = path.empty() ? org::quorvel::framework::AssetPath("data/minigames.json") : path;
    std::string text;
    if (!ReadText(file, text)) {
        Log::E("MiniGamesData.Load", "can't read " + file);
        return {};
    }
    return FromJson(text);
}

const PlayerData* PlayersData::GetPlayerData(std::string_view playerId) const {
    for (const auto& p : Players)
        if (p.PlayerId == playerId) return &p;
    return nullptr;
}

PlayersData PlayersData::FromJson(std::string_view text) {
    PlayersData out;
    json root = json::parse(text, nullptr, false);
    const json* list = nullptr;
    if (root.is_object() && root.contains("Players")) list = &root["Players"];
    else if (root.is_array()) list = &root;
    if (!list || !list->is_array()) {
        Log::E("PlayersData.FromJson", "no Players list");
        return out;
    }
    for (const auto& j : *list) {
        if (!j.is_object()) {
            Log::E("PlayersData.FromJson", "entry is not an object");
            continue;
        }
        PlayerData p;
        p.Name = j.value("Name", std::string());
        p.PlayerId = j.value("PlayerId", std::string());
        p.Symbol = j.value("Symbol", std::string());
        // A seat's colour is its place's; a record may still name its own.
        const std::size_t seat = out.Players.size();
        p.Color = seat < SEAT_COUNT ? SEAT_COLORS[seat] : engine::Color::white();
        if (j.contains("Color")) {
            const auto hex = j.value("Color", std::string());
            if (auto c = engine::Color::FromHex(hex)) p.Color = *c;
            else Log::E("PlayersData.FromJson", "bad colour " + hex + " for " + p.PlayerId);
        }
        p.Material = engine::Material::Create(p.Color);
        p.Material->setName("Seat_" + p.PlayerId);
        out.Players.push_back(std::move(p));
    }
    return out;
}

namespace {
engine::Prefab& StandardBody() {
    static engine::Prefab body;
    return body;
}
}  // namespace

void PlayersData::SetStandardBody(engine::Prefab body) { StandardBody() = std::move(body); }

PlayersData PlayersData::Load(const std::string& path) {
    const std::string file = path.empty() ? org::quorvel::framework::AssetPath("data/players.json") : path;
    std::string text;
    PlayersData out;
    if (!ReadText(file, text)) Log::E("PlayersData.Load", "can't read " + file);
    else out = FromJson(text);
    out.PlayerPrefab = StandardBody();
    if (!out.PlayerPrefab) Log::E("PlayersData.Load", "no standard body installed");
    return out;
}
