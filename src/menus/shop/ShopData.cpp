/*
 * Reads the shop's packs from JSON and filters out those that cannot be granted. LoadDefault and
 * FromJson lead to JsonRecord::Read, which passes each element through ReadEntry for its field
 * types and then through Problem for its meaning. A bad element is logged and skipped while the
 * rest still load. Both loaders return a shop object even on failure, so callers get an empty list
 * instead of null.
 */
#include "menus/shop/ShopData.h"

#include <nlohmann/json.hpp>

#include "framework/assets/JsonFields.h"
#include "framework/log/Log.h"

// With duplicate ids the first entry wins. The pointer refers into Elements, so changing that list
// can invalidate it.
const ShopElementData* ShopData::Find(std::string_view id) const {
    for (const auto& e : Elements)
        if (e.Id == id) return &e;
    return nullptr;
}

std::string ShopData::Problem(const ShopElementData& entry) {
    if (entry.Id.empty()) return "entry without an id";
    if (entry.Resources.empty()) return "entry '" + entry.Id + "' grants nothing";
    for (const auto& r : entry.Resources) {
        if (r.Id.empty()) return "entry '" + entry.Id + "' grants a resource without an id";
        if (r.Value <= 0)
            return "entry '" + entry.Id + "' grants " + std::to_string(r.Value) + " of '" + r.Id + "'";
    }
    return {};
}

namespace {

// Empty when the entry reads; otherwise which field is wrong and what it must be.
std::string ReadEntry(const nlohmann::json& j, ShopElementData& out) {
    const auto has = [&](const char* field) { return j.contains(field); };
    const auto got = [&](const char* field) { return has(field) ? ", not " + j[field].dump() : std::string(", and is missing"); };
    // Has to come first, because the value() lookup below throws on anything but an object.
    if (!j.is_object()) return "is not an object";
    if (!has("Id") || !j["Id"].is_string()) return "\"Id\" must be a string" + got("Id");
    out.Id = j["Id"].get<std::string>();
    // A missing field becomes a JSON null, which fits neither branch and ends in the error
    // message.
    const auto& type = j.value("PriceType", nlohmann::json());
    // A whole number that fits an int is taken as it is, without a check that a named price type
    // exists; this lets 2 through for PRICE_TAP.
    if (type.is_number_integer() && org::quorvel::framework::WholeNumber<int>(type))
        out.PriceType = static_cast<PriceType>(*org::quorvel::framework::WholeNumber<int>(type));
    else if (!type.is_string() || !PriceTypeFromName(type.get<std::string>(), out.PriceType))
        return "\"PriceType\" must be a price type name or number" + got("PriceType");
    if (!has("Resources") || !j["Resources"].is_array()) return "\"Resources\" must be a list" + got("Resources");
    for (const auto& r : j["Resources"]) {
        if (!r.is_object() || !r.contains("Id") || !r["Id"].is_string())
            return "\"Resources\" holds " + r.dump() + ": each must have a string \"Id\"";
        if (!r.contains("Value") || !r["Value"].is_number_integer())
            return "\"Resources\" holds " + r.dump() + ": each must have a whole number \"Value\"";
        // Large unsigned numbers are replaced by INT32_MAX + 1, which the range check then
        // rejects. Converted directly, 18446744073709551615 would turn into -1 and pass that
        // check.
        const auto value = r["Value"].is_number_unsigned() && r["Value"].get<std::uint64_t>() > INT32_MAX
                               ? static_cast<long long>(INT32_MAX) + 1
                               : r["Value"].get<long long>();
        if (value < INT32_MIN || value > INT32_MAX) return "\"Resources\" holds " + r.dump() + ": the value is out of range";
        out.Resources.push_back({r["Id"].get<std::string>(), static_cast<std::int32_t>(value)});
    }
    return {};
}

}  // namespace

// The source text serves only to name the input in the log.
std::unique_ptr<ShopData> ShopData::FromJson(std::string_view json, std::string_view source) {
    auto data = std::make_unique<ShopData>();
    if (!org::quorvel::framework::services::JsonRecord<ShopData>::Read(json, *data))
        Log::E("ShopData.Load", std::string(source) + " is not a shop (no \"Elements\" list)");
    return data;
}

bool org::quorvel::framework::services::JsonRecord<ShopData>::Read(std::string_view json, ShopData& out) {
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // turns into false.
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("Elements") || !j["Elements"].is_array()) return false;
    // Cleared only once the text is known to be a shop, so a false result leaves out untouched.
    out.Elements.clear();
    int index = 0;
    for (const auto& e : j["Elements"]) {
        ShopElementData entry;
        if (std::string why = ReadEntry(e, entry); !why.empty()) {
            Log::E("ShopData.Load", std::string(ShopData::RESOURCE_FILE) + ", element " + std::to_string(index + 1) + ": " + why +
                                        "; left out");
        } else if (std::string problem = ShopData::Problem(entry); !problem.empty()) {
            Log::E("ShopData.Load", problem + "; left out");
        } else {
            out.Elements.push_back(std::move(entry));
        }
        // Counts skipped elements too, so the logged position, which starts at 1, matches the
        // place in the file.
        ++index;
    }
    return true;
}

std::unique_ptr<ShopData> ShopData::LoadDefault() {
    auto data = org::quorvel::framework::services::ServiceSaveData::LoadJsonResource<ShopData>(RESOURCE_FILE);
    return data ? std::move(data) : std::make_unique<ShopData>();
}
