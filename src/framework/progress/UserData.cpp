/*
 * Implements the player record's resource operations and its two stored forms, a class-shaped
 * binary graph and JSON. Lookups scan the entries in order and fall back to the linked catalogue
 * for a start value, so a query can itself add an entry. The binary side describes each class once
 * as a shared shape; Write fills node values by position in that shape, while Read fetches members
 * by name and checks class names. The catalogue pointer is not part of either form, so it must be
 * linked again through Init after loading.
 */
#include "framework/progress/UserData.h"

#include "framework/assets/JsonFields.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "framework/log/Log.h"
#include "framework/progress/ResourcesConfigData.h"

namespace nrbf = org::quorvel::framework::services::nrbf;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;

ResourceData& UserData::GetResourceData(std::string_view id) {
    for (auto& r : Resources) {
        if (r.Id == id) return r;
    }
    // The default is worked out before the entry is added. Appending may move the vector's
    // storage, which ends every reference handed out earlier.
    Resources.push_back(ResourceData{std::string(id), DefaultValue(id)});
    return Resources.back();
}

int UserData::ChangeResource(std::string_view id, int value) {
    // A missing entry starts from its catalogue default, so with a DefaultValue of 5 a first
    // change of +3 gives 8, not 3.
    ResourceData& r = GetResourceData(id);
    // Saturates: a huge reward must not wrap a large balance round to a negative one.
    const std::int64_t sum = static_cast<std::int64_t>(r.Value) + value;
    // The sum is formed in 64 bits and then limited: 2147483000 + 1000 makes 2147484000, which is
    // stored as 2147483647.
    r.Value = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
    return r.Value;
}

void UserData::SetResource(std::string_view id, int value) { GetResourceData(id).Value = value; }

void UserData::DeleteResource(std::string_view id) {
    for (auto it = Resources.begin(); it != Resources.end(); ++it) {
        if (it->Id == id) {
            // Erasing invalidates the iterator, so the loop must end here; the later entries move
            // down and keep their order.
            Resources.erase(it);
            return;
        }
    }
}

// Asks the catalogue, not the record, so it adds no entry. Null without a log line means the entry
// exists but its Sprite was never filled in.
std::shared_ptr<engine::Sprite> UserData::GetResourceSprite(std::string_view id) const {
    const ResourceConfig* entry = _resourcesConfigData ? _resourcesConfigData->Find(id) : nullptr;
    if (!entry) {
        Log::E("UserData.GetResourceSprite", "not sprite for resource " + std::string(id));
        return nullptr;
    }
    return entry->Sprite;
}

int UserData::DefaultValue(std::string_view id) const {
    const ResourceConfig* entry = _resourcesConfigData ? _resourcesConfigData->Find(id) : nullptr;
    return entry ? entry->DefaultValue : 0;
}

namespace {

// Built on first call, so it is ready even when the shapes are requested during static
// initialisation.
const std::string& Library() {
    static const std::string lib(nrbf::kGameLibrary);
    return lib;
}

// The order of members fixes the slots that Write uses: 0 is Name, 1 is Resources and 2 is
// MiniGamesStatisticData. Reordering them here means changing those indices too.
const std::shared_ptr<const nrbf::ClassShape>& UserShape() {
    static const auto shape = nrbf::MakeShape(
        "UserData", Library(),
        {{"Name", TypeInfo::String()},
         {"Resources", TypeInfo::SystemClass(nrbf::ClassListName("ResourceData"))},
         {"MiniGamesStatisticData", TypeInfo::Class("MiniGamesStatisticData", Library())}});
    return shape;
}

const std::shared_ptr<const nrbf::ClassShape>& ResourceShape() {
    static const auto shape = nrbf::MakeShape(
        "ResourceData", Library(), {{"Id", TypeInfo::String()}, {"Value", TypeInfo::Primitive(PrimitiveType::Int32)}});
    return shape;
}

const std::shared_ptr<const nrbf::ClassShape>& StatisticsShape() {
    static const auto shape = nrbf::MakeShape(
        "MiniGamesStatisticData", Library(),
        {{"Games", TypeInfo::SystemClass(nrbf::ClassListName("MiniGameStatisticData"))}});
    return shape;
}

const std::shared_ptr<const nrbf::ClassShape>& GameStatisticShape() {
    static const auto shape = nrbf::MakeShape("MiniGameStatisticData", Library(),
                                              {{"CountGames", TypeInfo::Primitive(PrimitiveType::Int32)},
                                               {"GameplayTimeSeconds", TypeInfo::Primitive(PrimitiveType::Int32)}});
    return shape;
}

// Known to the reader before any file is read, for records written without member types.
const bool kShapesKnown = [] {
    // Each call builds its shape on demand and returns a reference to a function-local static, so
    // the addresses gathered here stay valid after the loop.
    for (const auto* shape : {&UserShape(), &ResourceShape(), &StatisticsShape(), &GameStatisticShape()})
        nrbf::RegisterKnownShape(*shape);
    return true;
}();

// Appends to the caller's list. An absent Games member is an error, whereas a null one counts as
// an empty list.
bool ReadStatistics(const nrbf::Node& node, MiniGamesStatisticData& out) {
    const nrbf::Value* games = node.Member("Games");
    if (!games) return false;
    if (games->IsNull()) return true;
    std::span<const nrbf::Value> items;
    if (!nrbf::ListItems(*games, items)) return false;
    for (const auto& item : items) {
        // Null slots are skipped, so the result can be shorter than the stored list; an item of
        // another kind or class fails the whole read.
        if (item.IsNull()) continue;
        if (item.kind != nrbf::Value::Kind::Node || !item.node->IsClass("MiniGameStatisticData")) return false;
        MiniGameStatisticData g;
        if (!nrbf::ReadInt32(*item.node, "CountGames", g.CountGames) ||
            !nrbf::ReadInt32(*item.node, "GameplayTimeSeconds", g.GameplayTimeSeconds))
            return false;
        out.Games.push_back(g);
    }
    return true;
}

}  // namespace

// Builds the graph from the leaves up: the entry nodes are made first, then wrapped in a list and
// attached to the user node.
nrbf::Value org::quorvel::framework::services::BinaryRecord<UserData>::Write(nrbf::Document& doc, const UserData& data) {
    nrbf::Node* user = doc.NewClass(UserShape());
    user->values[0] = nrbf::Value::Str(data.Name);

    std::vector<nrbf::Value> resources;
    resources.reserve(data.Resources.size());
    for (const auto& r : data.Resources) {
        nrbf::Node* node = doc.NewClass(ResourceShape());
        node->values[0] = nrbf::Value::Str(r.Id);
        node->values[1] = nrbf::Value::Int32(r.Value);
        resources.push_back(nrbf::Value::Of(node));
    }
    user->values[1] = nrbf::Value::Of(nrbf::MakeClassList(doc, "ResourceData", std::move(resources)));

    // Without statistics, slot 2 is left as NewClass made it; an empty block, by contrast, is
    // written as an object with an empty list.
    if (data.MiniGamesStatisticData) {
        std::vector<nrbf::Value> games;
        for (const auto& g : data.MiniGamesStatisticData->Games) {
            nrbf::Node* node = doc.NewClass(GameStatisticShape());
            node->values[0] = nrbf::Value::Int32(g.CountGames);
            node->values[1] = nrbf::Value::Int32(g.GameplayTimeSeconds);
            games.push_back(nrbf::Value::Of(node));
        }
        nrbf::Node* stats = doc.NewClass(StatisticsShape());
        stats->values[0] = nrbf::Value::Of(nrbf::MakeClassList(doc, "MiniGameStatisticData", std::move(games)));
        user->values[2] = nrbf::Value::Of(stats);
    }
    return nrbf::Value::Of(user);
}

// Fills the target as it goes, so after false it may hold a mixture of new and old data and should
// not be used as a record.
bool org::quorvel::framework::services::BinaryRecord<UserData>::Read(const nrbf::Value& value, UserData& out) {
    if (value.kind != nrbf::Value::Kind::Node || !value.node->IsClass("UserData")) return false;
    const nrbf::Node& user = *value.node;
    if (!nrbf::ReadString(user, "Name", out.Name)) return false;

    const nrbf::Value* resources = user.Member("Resources");
    if (!resources) return false;
    // Read may be given a record already in use; clearing first keeps old entries from mixing with
    // the loaded ones.
    out.Resources.clear();
    if (!resources->IsNull()) {
        std::span<const nrbf::Value> items;
        if (!nrbf::ListItems(*resources, items)) return false;
        out.Resources.reserve(items.size());
        for (const auto& item : items) {
            if (item.IsNull()) continue;
            if (item.kind != nrbf::Value::Kind::Node || !item.node->IsClass("ResourceData")) return false;
            ResourceData r;
            if (!nrbf::ReadString(*item.node, "Id", r.Id) || !nrbf::ReadInt32(*item.node, "Value", r.Value)) return false;
            out.Resources.push_back(std::move(r));
        }
    }

    out.MiniGamesStatisticData.reset();
    const nrbf::Node* stats = nullptr;
    // The statistics member may be absent altogether, unlike Name and Resources, whose absence
    // fails the read.
    if (user.Member("MiniGamesStatisticData")) {
        if (!nrbf::ReadObject(user, "MiniGamesStatisticData", "MiniGamesStatisticData", stats)) return false;
        if (stats) {
            // Created before reading, so a stored block with no games still comes back as present
            // but empty.
            out.MiniGamesStatisticData.emplace();
            if (!ReadStatistics(*stats, *out.MiniGamesStatisticData)) return false;
        }
    }
    return true;
}

std::string org::quorvel::framework::services::JsonRecord<UserData>::Write(const UserData& data) {
    nlohmann::ordered_json j;
    j["Name"] = data.Name;
    j["Resources"] = nlohmann::ordered_json::array();
    for (const auto& r : data.Resources) j["Resources"].push_back({{"Id", r.Id}, {"Value", r.Value}});
    if (data.MiniGamesStatisticData) {
        nlohmann::ordered_json games = nlohmann::ordered_json::array();
        for (const auto& g : data.MiniGamesStatisticData->Games)
            games.push_back({{"CountGames", g.CountGames}, {"GameplayTimeSeconds", g.GameplayTimeSeconds}});
        j["MiniGamesStatisticData"] = {{"Games", std::move(games)}};
    } else {
        // Written as an explicit null, which Read does not take for an object and so turns back
        // into an empty optional.
        j["MiniGamesStatisticData"] = nullptr;
    }
    // The replace handler substitutes invalid UTF-8 bytes; the default strict handler would throw
    // on a name or identifier containing them.
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool org::quorvel::framework::services::JsonRecord<UserData>::Read(std::string_view json, UserData& out) {
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    bool whole = true;
    // A value that is not accepted as a 32-bit whole number becomes 0 and clears the flag for
    // good. Parsing carries on, so the other entries are still filled in although the final result
    // is false.
    const auto number = [&whole](const nlohmann::json& v) {
        const auto n = org::quorvel::framework::WholeNumber<std::int32_t>(v);
        whole = whole && n.has_value();
        return n.value_or(0);
    };
    // The at and get calls throw on a missing key or wrong type, as does value when Name is
    // present but not text; the handler below turns these into false.
    try {
        out.Name = j.value("Name", std::string());
        out.Resources.clear();
        // A missing or non-array Resources is accepted here and gives an empty list, which is more
        // lenient than the binary reader.
        if (j.contains("Resources") && j["Resources"].is_array()) {
            for (const auto& r : j["Resources"]) out.Resources.push_back({r.at("Id").get<std::string>(), number(r.at("Value"))});
        }
        out.MiniGamesStatisticData.reset();
        if (j.contains("MiniGamesStatisticData") && j["MiniGamesStatisticData"].is_object()) {
            out.MiniGamesStatisticData.emplace();
            for (const auto& g : j["MiniGamesStatisticData"].value("Games", nlohmann::json::array()))
                out.MiniGamesStatisticData->Games.push_back(
                    {number(g.at("CountGames")), number(g.at("GameplayTimeSeconds"))});
        }
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return whole;
}
