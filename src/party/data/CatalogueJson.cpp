/*
 * Builds the mini-game and seat catalogues from JSON text and names their enumerations. Each Load
 * picks a file, reads it whole and hands the text to FromJson, which finds the record list and
 * fills one entry per record through a callback. A record without its key field is dropped, while
 * a bad enumeration or colour is logged and replaced by a fallback, so one mistake doesn't cost
 * the whole catalogue. The seats also need a body template, kept in a static that SetStandardBody
 * fills, so that call has to come before PlayersData::Load.
 */
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "framework/assets/AssetPaths.h"
#include "framework/assets/JsonFields.h"
#include "framework/log/Log.h"
#include "party/controls/ControlKinds.h"
#include "party/data/MiniGameData.h"
#include "party/data/PlayersData.h"
#include "party/data/SeatColors.h"

using nlohmann::json;

namespace {

// Fails when the file can't be opened. An empty file still returns true with empty text, which the
// parsers then report as having no list. Binary mode keeps line endings as they are on disk.
bool ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

using org::quorvel::framework::JsonFields;
using org::quorvel::framework::ForEachRecord;

// An enumeration written by name (or by its number); anything else is logged and reads as fallback.
template <class E>
E EnumFrom(const json& j, std::initializer_list<std::pair<const char*, E>> names, E fallback, const JsonFields& record,
           const char* field) {
    // Names must match exactly, case included, and a number must equal one of the listed values:
    // for ElementsForUI both "TIMER" and 2 give TIMER, while 2.0 is not an integer in JSON terms
    // and is rejected.
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        for (const auto& [n, v] : names)
            if (s == n) return v;
    } else if (j.is_number_integer()) {
        for (const auto& [n, v] : names)
            if (j.get<std::int64_t>() == static_cast<std::int64_t>(v)) return v;
    }
    // Reached for a wrong type as well as an unknown name or number. The fallback has to be among
    // the names, or the message ends in a bare "using".
    std::string known, fallbackName;
    for (const auto& [n, v] : names) {
        known += std::string(known.empty() ? "" : ", ") + n;
        if (v == fallback) fallbackName = n;
    }
    record.Reject(field, "must be one of " + known + ", not " + j.dump(), "using " + fallbackName);
    return fallback;
}

// The accepted names are listed here and not read from the control kinds, so a new kind needs an
// entry here before a record can name it.
UserControlType ControlFrom(const json& j, const JsonFields& record) {
    return EnumFrom<UserControlType>(j, {{"UNKNOWN", UserControlType::UNKNOWN}, {"JOYSTICK", UserControlType::JOYSTICK},
                                         {"TAP_BUTTON", UserControlType::TAP_BUTTON}},
                                     UserControlType::UNKNOWN, record, "ControlType");
}

GameEndChecker ElementFrom(const json& j, const JsonFields& record) {
    return EnumFrom<GameEndChecker>(j, {{"UNKNOWN", GameEndChecker::UNKNOWN}, {"DEAD", GameEndChecker::DEAD},
                                        {"TIMER", GameEndChecker::TIMER}, {"SCORE", GameEndChecker::SCORE},
                                        {"LIVES", GameEndChecker::LIVES}},
                                    GameEndChecker::UNKNOWN, record, "ElementsForUI");
}

PlayersFinishSortedType SortFrom(const json& j, const JsonFields& record) {
    return EnumFrom<PlayersFinishSortedType>(j, {{"None", PlayersFinishSortedType::None},
                                                 {"Reverse", PlayersFinishSortedType::Reverse},
                                                 {"BestScore", PlayersFinishSortedType::BestScore}},
                                             PlayersFinishSortedType::None, record, "PlayersFinishSortedType");
}

}  // namespace

// Names come from the control kinds' own records; UNKNOWN is handled apart for when it has none.
const char* ToString(UserControlType type) {
    if (const ControlKind* kind = FindControlKind(type)) return kind->name;
    return type == UserControlType::UNKNOWN ? "UNKNOWN" : "?";
}

// There is no default case, so a compiler that checks enum switches can point out a missing
// enumerator. The "?" is left for values cast from outside the enumeration.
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

// With duplicate names the first record wins. The pointer goes into MiniGames, so it dies with
// this catalogue and when the vector reallocates.
const MiniGameData* MiniGamesData::Find(std::string_view name) const {
    for (const auto& g : MiniGames)
        if (g.Name == name) return &g;
    return nullptr;
}

MiniGamesData MiniGamesData::FromJson(std::string_view text, const std::string& file) {
    constexpr const char* title = "MiniGamesData.FromJson";
    MiniGamesData out;
    // With exceptions off, malformed text gives a discarded value that is neither object nor
    // array, so it ends in the same "no list" error below.
    json root = json::parse(text, nullptr, false);
    // Both {"MiniGames": [...]} and a bare array are accepted. The pointer goes into root, which
    // must therefore outlive the loop over the records.
    const json* list = nullptr;
    if (root.is_object() && root.contains("MiniGames")) list = &root["MiniGames"];
    else if (root.is_array()) list = &root;
    if (!list || !list->is_array()) {
        Log::E(title, file + ": no MiniGames list");
        return out;
    }
    ForEachRecord(*list, title, file, "Name", [&](const json& j, const JsonFields& f) {
        MiniGameData g;
        // Leaves this record out and carries on with the next, since Find could not reach a game
        // without a name.
        if (!f.RequiredString("Name", g.Name)) return;
        g.IsAvailable = f.Bool("IsAvailable", false);
        g.ForPlayer1 = f.Bool("ForPlayer1", false);
        g.ForPlayer234 = f.Bool("ForPlayer234", false);
        g.Title = f.String("Title");
        // Has must come first: j is const, and operator[] on a const json with a missing key is
        // undefined behaviour.
        if (f.Has("ControlType")) g.ControlType = ControlFrom(j["ControlType"], f);
        g.PreviewPath = f.String("Preview");
        g.SceneName = f.String("SceneName");
        // An unrecognised element is still added, as UNKNOWN, so the list keeps the length it has
        // in the file.
        if (const json* elements = f.Array("ElementsForUI"))
            for (const auto& e : *elements) g.ElementsForUI.push_back(ElementFrom(e, f));
        if (f.Has("PlayersFinishSortedType")) g.PlayersFinishSortedType = SortFrom(j["PlayersFinishSortedType"], f);
        g.Lives = f.Int("Lives", 0);
        g.Score = f.Int("Score", 0);
        g.Seconds = f.Int("Seconds", 0);
        out.MiniGames.push_back(std::move(g));
    });
    return out;
}

MiniGamesData MiniGamesData::Load(const std::string& path) {
    const std::string file = path.empty() ? org::quorvel::framework::AssetPath("data/minigames.json") : path;
    std::string text;
    if (!ReadText(file, text)) {
        Log::E("MiniGamesData.Load", "can't read " + file);
        return {};
    }
    return FromJson(text, file);
}

// Like MiniGamesData::Find, this returns the first match as a pointer into the vector, valid while
// Players is neither changed nor destroyed.
const PlayerData* PlayersData::GetPlayerData(std::string_view playerId) const {
    for (const auto& p : Players)
        if (p.PlayerId == playerId) return &p;
    return nullptr;
}

PlayersData PlayersData::FromJson(std::string_view text, const std::string& file) {
    constexpr const char* title = "PlayersData.FromJson";
    PlayersData out;
    json root = json::parse(text, nullptr, false);
    const json* list = nullptr;
    if (root.is_object() && root.contains("Players")) list = &root["Players"];
    else if (root.is_array()) list = &root;
    if (!list || !list->is_array()) {
        Log::E(title, file + ": no Players list");
        return out;
    }
    ForEachRecord(*list, title, file, "PlayerId", [&](const json& j, const JsonFields& f) {
        PlayerData p;
        if (!f.RequiredString("PlayerId", p.PlayerId)) return;
        p.Name = f.String("Name");
        p.Symbol = f.String("Symbol");
        // A seat's colour is its place's; a record may still name its own.
        const std::size_t seat = out.Players.size();
        // The seat number counts the records accepted so far, not the position in the file: if the
        // second record lacks its PlayerId, the third becomes seat 1 and gets sky blue. Records
        // past the fourth get white.
        p.Color = seat < SEAT_COUNT ? SEAT_COLORS[seat] : engine::Color::white();
        if (f.Has("Color")) {
            const auto hex = f.String("Color");  // a wrong type is logged there and reads empty
            // p.Color already holds the seat's colour, so a failed parse has nothing to restore.
            if (auto c = engine::Color::FromHex(hex)) p.Color = *c;
            else if (!hex.empty()) f.Reject("Color", "is not a colour (#RRGGBB): " + hex, "using the seat's own");
        }
        // Has to follow the colour choice above, because the material is created from the final
        // p.Color. Each seat gets a material of its own.
        p.Material = engine::Material::Create(p.Color);
        p.Material->setName("Seat_" + p.PlayerId);
        out.Players.push_back(std::move(p));
    });
    return out;
}

namespace {
// A function-local static is built on first use, so it is ready even if SetStandardBody is called
// during static initialisation.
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
    // An unreadable file leaves Players empty but still goes on to set the body, so the two
    // problems are logged independently.
    if (!ReadText(file, text)) Log::E("PlayersData.Load", "can't read " + file);
    else out = FromJson(text, file);
    out.PlayerPrefab = StandardBody();
    if (!out.PlayerPrefab) Log::E("PlayersData.Load", "no standard body installed");
    return out;
}
