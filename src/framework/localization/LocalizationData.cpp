#include "framework/localization/LocalizationData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "framework/assets/AssetPaths.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework {

namespace {

constexpr const char* kNames[] = {
    "Afrikaans", "Arabic", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish", "Dutch", "English",
    "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hungarian", "Icelandic", "Indonesian", "Italian",
    "Japanese", "Korean", "Latvian", "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "Slovak",
    "Slovenian", "Spanish", "Swedish", "Thai", "Turkish", "Vietnamese", "Ukrainian", "Hebrew", "Unknown"};
constexpr int kCount = static_cast<int>(SystemLanguage::Unknown) + 1;
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kCount);

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// A field of the expected kind, else the fallback (a table with a number for a name is still read).
std::string TextField(const nlohmann::json& doc, const char* key, const std::string& fallback) {
    auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

const char* LanguageName(SystemLanguage language) {
    const int i = static_cast<int>(language);
    return i >= 0 && i < kCount ? kNames[i] : "Unknown";
}

bool LanguageFromName(std::string_view name, SystemLanguage& out) {
    for (int i = 0; i < kCount - 1; ++i) {
        if (name == kNames[i]) {
            out = static_cast<SystemLanguage>(i);
            return true;
        }
    }
    out = SystemLanguage::Unknown;
    return false;
}

void LocalizationData::Init() {
    _map.clear();
    for (const auto& t : Texts) _map[t.Key] = t.Value;
}

std::string LocalizationData::GetLocalizedText(std::string_view id) const {
    auto it = _map.find(std::string(id));
    if (it != _map.end()) return it->second;
    engine::Debug::LogError("Not find localized for '" + std::string(LanguageName(Id)) + " = " + std::string(id) + "'");
    return std::string(id);
}

bool LocalizationsData::ParseTable(std::string_view json, LocalizationData& out) {
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    const std::string id = TextField(doc, "Id", "");
    if (!LanguageFromName(id, out.Id)) return false;
    out.Name = TextField(doc, "Name", id);
    out.LocalizedTitle = TextField(doc, "LocalizedTitle", out.Name);
    auto available = doc.find("IsAvailable");
    out.IsAvailable = available == doc.end() || !available->is_boolean() || available->get<bool>();
    out.Texts.clear();
    if (auto it = doc.find("Texts"); it != doc.end() && it->is_object()) {
        for (const auto& [key, value] : it->items())
            if (value.is_string()) out.Texts.push_back({key, value.get<std::string>()});
    }
    return true;
}

std::shared_ptr<LocalizationsData> LocalizationsData::LoadFolder(const std::string& folder) {
    std::string text;
    const std::string indexPath = folder + "/languages.json";
    if (!ReadFile(indexPath, text)) {
        Log::E("LocalizationsData.LoadFolder", "no file " + indexPath);
        return nullptr;
    }
    const auto index = nlohmann::json::parse(text, nullptr, false);
    if (index.is_discarded() || !index.is_object()) {
        Log::E("LocalizationsData.LoadFolder", "bad file " + indexPath);
        return nullptr;
    }
    auto data = std::make_shared<LocalizationsData>();
    if (!LanguageFromName(TextField(index, "DefaultLanguageId", "English"), data->DefaultLanguageId))
        data->DefaultLanguageId = SystemLanguage::English;
    if (auto it = index.find("Languages"); it != index.end() && it->is_array()) {
        for (const auto& entry : *it) {
            if (!entry.is_string()) continue;
            const std::string path = folder + "/" + entry.get<std::string>();
            auto table = std::make_shared<LocalizationData>();
            if (!ReadFile(path, text) || !ParseTable(text, *table)) {
                Log::E("LocalizationsData.LoadFolder", "bad language table " + path);
                continue;
            }
            data->Languages.push_back(std::move(table));
        }
    }
    return data;
}

std::shared_ptr<LocalizationsData> LocalizationsData::LoadDefault() { return LoadFolder(AssetPath("lang")); }

}  // namespace org::quorvel::framework
