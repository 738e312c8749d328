#pragma once
// Language tables: one LocalizationData per language, gathered in a LocalizationsData set.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace org::quorvel::framework {

// The platform's languages, stored and compared by their English names.
enum class SystemLanguage {
    Afrikaans, Arabic, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
    Estonian, Faroese, Finnish, French, German, Greek, Hungarian, Icelandic, Indonesian, Italian,
    Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, Slovak,
    Slovenian, Spanish, Swedish, Thai, Turkish, Vietnamese, Ukrainian, Hebrew, Unknown
};

// "English" for English; "Unknown" for Unknown.
const char* LanguageName(SystemLanguage language);
// The language with that English name; false (and Unknown) for any other text, "Unknown" included.
bool LanguageFromName(std::string_view name, SystemLanguage& out);

struct LocalizationTextData {
    std::string Key;
    std::string Value;
};

struct LocalizationData {
    std::string Name;
    SystemLanguage Id = SystemLanguage::English;
    std::string LocalizedTitle;
    std::vector<LocalizationTextData> Texts;
    bool IsAvailable = true;

    // Rebuilds the key map from Texts; a later duplicate key wins.
    void Init();
    // The value of id, or id itself (logged) when the table has no such key.
    std::string GetLocalizedText(std::string_view id) const;
    bool Contains(std::string_view id) const { return _map.count(std::string(id)) != 0; }

private:
    std::unordered_map<std::string, std::string> _map;
};

struct LocalizationsData {
    SystemLanguage DefaultLanguageId = SystemLanguage::English;
    std::vector<std::shared_ptr<LocalizationData>> Languages;

    // Reads "languages.json" of a folder (default language and the order of the table files) and
    // each table it names. Null, logged, when the index is missing or unreadable; a bad table file
    // is logged and left out.
    static std::shared_ptr<LocalizationsData> LoadFolder(const std::string& folder);
    // The game's tables under assets/lang.
    static std::shared_ptr<LocalizationsData> LoadDefault();
    // One table from its JSON text; false when it is not a table.
    static bool ParseTable(std::string_view json, LocalizationData& out, const std::string& file = "language table");
};

}  // namespace org::quorvel::framework
