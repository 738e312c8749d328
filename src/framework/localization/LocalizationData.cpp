/*
 * Loads the language tables from JSON and answers text lookups in them. LoadFolder reads the
 * index, then passes the text of the files it names to ParseTable, which fills Texts but not the
 * lookup map. Init has to run on a table before GetLocalizedText can find its keys. Languages are
 * identified by English name throughout, through one name array indexed by the enum.
 */
#include "framework/localization/LocalizationData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "framework/assets/AssetPaths.h"
#include "framework/assets/JsonFields.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework {

namespace {

// Indexed by the enum value, so the order must match SystemLanguage exactly. The static_assert
// below checks the count, not the order.
constexpr const char* kNames[] = {
    "Afrikaans", "Arabic", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish", "Dutch", "English",
    "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hungarian", "Icelandic", "Indonesian", "Italian",
    "Japanese", "Korean", "Latvian", "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "Slovak",
    "Slovenian", "Spanish", "Swedish", "Thai", "Turkish", "Vietnamese", "Ukrainian", "Hebrew", "Unknown"};
// Relies on Unknown being the last enumerator; a language added after it would not be counted.
constexpr int kCount = static_cast<int>(SystemLanguage::Unknown) + 1;
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kCount);

// False when the file cannot be opened, in which case out keeps its old content.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}


}  // namespace

const char* LanguageName(SystemLanguage language) {
    const int i = static_cast<int>(language);
    return i >= 0 && i < kCount ? kNames[i] : "Unknown";
}

bool LanguageFromName(std::string_view name, SystemLanguage& out) {
    // Stops one short of the end so that the text "Unknown" is not accepted as a language. The
    // comparison is exact, including case.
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
    // Cleared first so that keys no longer in Texts do not survive a second Init.
    _map.clear();
    for (const auto& t : Texts) _map[t.Key] = t.Value;
}

std::string LocalizationData::GetLocalizedText(std::string_view id) const {
    auto it = _map.find(std::string(id));
    if (it != _map.end()) return it->second;
    engine::Debug::LogError("Not find localized for '" + std::string(LanguageName(Id)) + " = " + std::string(id) + "'");
    return std::string(id);
}

bool LocalizationsData::ParseTable(std::string_view json, LocalizationData& out, const std::string& file) {
    // With exceptions switched off, a syntax error yields a discarded value, which the next line
    // tests.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    const JsonFields f(doc, "LocalizationsData.ParseTable", file);
    const std::string id = f.String("Id");
    if (!LanguageFromName(id, out.Id)) return false;
    // The fallbacks are chained: a table with just the Id "French" also gets "French" as its Name
    // and LocalizedTitle.
    out.Name = f.String("Name", id);
    out.LocalizedTitle = f.String("LocalizedTitle", out.Name);
    out.IsAvailable = f.Bool("IsAvailable", true);
    out.Texts.clear();
    const auto texts = doc.find("Texts");
    // Missing or malformed Texts do not fail the table; it is accepted without texts. A single
    // value that is not a string costs that one entry.
    if (texts != doc.end() && !texts->is_object()) f.Reject("Texts", std::string("must be an object of texts, not ") + texts->type_name(), "no texts");
    if (texts != doc.end() && texts->is_object()) {
        for (const auto& [key, value] : texts->items()) {
            if (value.is_string()) out.Texts.push_back({key, value.get<std::string>()});
            else f.Reject("Texts", "\"" + key + "\" must be a string, not " + value.dump(), "that text is left out");
        }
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
    const JsonFields fields(index, "LocalizationsData.LoadFolder", indexPath);
    // LanguageFromName sets Unknown on failure, so English has to be put back for an unrecognised
    // name.
    if (!LanguageFromName(fields.String("DefaultLanguageId", "English"), data->DefaultLanguageId))
        data->DefaultLanguageId = SystemLanguage::English;
    if (const nlohmann::json* list = fields.Array("Languages")) {
        for (const auto& entry : *list) {
            if (!entry.is_string()) {
                fields.Reject("Languages", "holds " + entry.dump() + ", not a file name", "left out");
                continue;
            }
            const std::string path = folder + "/" + entry.get<std::string>();
            auto table = std::make_shared<LocalizationData>();
            // The text buffer is reused from the index, which has been parsed into its own
            // document by now. ParseTable is skipped when the read fails, so it does not see a
            // stale buffer.
            if (!ReadFile(path, text) || !ParseTable(text, *table, path)) {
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
