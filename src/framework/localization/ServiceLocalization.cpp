/*
 * Chooses the current language and serves its texts by key. Init takes the loaded tables and picks
 * one from the saved choice, the device language or the default, in that order. ChangeLanguage
 * later switches tables, saves the choice and tells listeners, which can then fetch their texts
 * again through GetStrById. Both build a table's key map before making it current. Lookups that
 * fail are logged and return the key itself.
 */
#include "framework/localization/ServiceLocalization.h"

#include <cctype>

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/boot/BaseGameConfig.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

namespace {
// Gives SupportLanguages something to return by reference while no tables are set.
const std::vector<std::shared_ptr<LocalizationData>> kNoLanguages;
}

// Read in both directions, code to language and back, with the first match winning. Ukrainian and
// Hebrew have no row here, so DeviceLanguageFromLocale handles them itself.
const std::vector<std::pair<std::string_view, SystemLanguage>>& ServiceLocalization::pairs() {
    using L = SystemLanguage;
    static const std::vector<std::pair<std::string_view, SystemLanguage>> table = {
        {"af", L::Afrikaans}, {"ar", L::Arabic},     {"be", L::Belarusian}, {"bg", L::Bulgarian},
        {"ca", L::Catalan},   {"zh", L::Chinese},    {"cs", L::Czech},      {"da", L::Danish},
        {"nl", L::Dutch},     {"en", L::English},    {"et", L::Estonian},   {"fo", L::Faroese},
        {"fi", L::Finnish},   {"fr", L::French},     {"de", L::German},     {"el", L::Greek},
        {"hu", L::Hungarian}, {"is", L::Icelandic},  {"id", L::Indonesian}, {"it", L::Italian},
        {"jp", L::Japanese},  {"ko", L::Korean},     {"lv", L::Latvian},    {"lt", L::Lithuanian},
        {"nb", L::Norwegian}, {"pl", L::Polish},     {"pt", L::Portuguese}, {"ro", L::Romanian},
        {"ru", L::Russian},   {"sk", L::Slovak},     {"sl", L::Slovenian},  {"es", L::Spanish},
        {"sv", L::Swedish},   {"th", L::Thai},       {"tr", L::Turkish},    {"vi", L::Vietnamese},
    };
    return table;
}

SystemLanguage ServiceLocalization::GetSystemLanguage(std::string_view code) {
    for (const auto& [c, language] : pairs())
        if (c == code) return language;
    engine::Debug::LogError("ServiceLocalization: Not find system language for id '" + std::string(code) + "'");
    return SystemLanguage::English;
}

// A language without a row, such as Unknown, is logged and gives "en".
std::string ServiceLocalization::GetId(SystemLanguage language) {
    for (const auto& [c, l] : pairs())
        if (l == language) return std::string(c);
    engine::Debug::LogError("ServiceLocalization: Not find id for system language '" + std::string(LanguageName(language)) + "'");
    return "en";
}

// Returns an English language name, the form GetLanguage compares. A text that already is such a
// name passes through; otherwise the leading letters are lower-cased and looked up: "pt_BR.UTF-8"
// gives "pt" and then "Portuguese", while "C" gives "Unknown".
std::string ServiceLocalization::DeviceLanguageFromLocale(std::string_view locale) {
    SystemLanguage language;
    if (LanguageFromName(locale, language)) return std::string(locale);
    std::string code;
    for (char ch : locale) {
        // The cast matters because isalpha is undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(ch))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    // The POSIX codes that differ from the table's own.
    if (code == "ja") code = "jp";
    if (code == "no" || code == "nn") code = "nb";
    // Has to return before the loop below, which would find no row and answer "Unknown".
    if (code == "uk") return LanguageName(SystemLanguage::Ukrainian);
    if (code == "he" || code == "iw") return LanguageName(SystemLanguage::Hebrew);
    for (const auto& [c, l] : pairs())
        if (c == code) return LanguageName(l);
    return LanguageName(SystemLanguage::Unknown);
}

// The flag is true just for a recognised saved name, meaning that the user chose it. A saved name
// that is not recognised leads straight to the default, without trying the device language.
std::pair<SystemLanguage, bool> ServiceLocalization::GetLanguage(std::string_view saved, std::string_view device,
                                                                 SystemLanguage defaultLanguage) {
    SystemLanguage language;
    if (!saved.empty()) {
        if (LanguageFromName(saved, language)) return {language, true};
        return {defaultLanguage, false};
    }
    if (LanguageFromName(device, language)) return {language, false};
    return {defaultLanguage, false};
}

// Null when there are no tables, none has this language, or the matching ones are marked
// unavailable.
std::shared_ptr<LocalizationData> ServiceLocalization::FindAvailable(SystemLanguage language) const {
    if (!_localizationsData) return nullptr;
    for (const auto& table : _localizationsData->Languages)
        if (table && table->IsAvailable && table->Id == language) return table;
    return nullptr;
}

// Null data leaves earlier tables in place, and the configured language at the end is still
// applied.
void ServiceLocalization::Init(std::shared_ptr<LocalizationsData> data) {
    const std::string device = DeviceLanguageFromLocale(engine::Application::systemLanguage());
    if (!data) {
        Log::E("ServiceLocalization.Init", "data is null");
    } else {
        _localizationsData = std::move(data);
        _isInit = true;
        const std::string saved = engine::PlayerPrefs::GetString(CURRENT_LANGUAGE_KEY);
        const auto [language, isUserSet] = GetLanguage(saved, device, _localizationsData->DefaultLanguageId);
        _isUserSetLanguage = isUserSet;
        Log::S("ServiceLocalization.Init", "device language = " + device);
        auto table = FindAvailable(language);
        if (!table) {
            // The chosen language may have no usable table: a French device without a French table
            // gets the default one.
            table = FindAvailable(_localizationsData->DefaultLanguageId);
            Log::S("ServiceLocalization.Init", std::string("CurrentLanguage default = ") +
                                                   LanguageName(_localizationsData->DefaultLanguageId));
        } else {
            Log::S("ServiceLocalization.Init", std::string("CurrentLanguage = ") + LanguageName(language));
        }
        if (table) {
            // Loading fills Texts alone; without this call lookups would miss the keys. Unlike
            // ChangeLanguage, this path neither saves the language nor raises the event.
            table->Init();
            _currentLanguageData = table;
        } else {
            Log::E("ServiceLocalization.Init", "not find languageData for id = " + device);
        }
    }
    // Runs last and goes through ChangeLanguage, so a configured language replaces the one picked
    // above and is saved as well.
    if (BaseGameConfig::DefaultLanguage && !BaseGameConfig::DefaultLanguage->empty()) {
        SystemLanguage forced;
        const std::string& name = *BaseGameConfig::DefaultLanguage;
        Log::E("Set default language = " + name);
        if (LanguageFromName(name, forced))
            ChangeLanguage(forced);
        else
            Log::E("ServiceLocalization.Init", "no language named '" + name + "'");
    }
}

std::string ServiceLocalization::GetStrById(std::string_view id) const {
    if (!_isInit) {
        Log::E("ServiceLocalization not init");
        return std::string(id);
    }
    if (id.empty()) {
        Log::E("ServiceLocalization.GetStrById", "id is null or empty");
        return std::string(id);
    }
    if (!_currentLanguageData) {
        Log::E("ServiceLocalization.GetStrById", "no current language");
        return std::string(id);
    }
    return _currentLanguageData->GetLocalizedText(id);
}

// Without a usable table it calls itself once with the default language. If that is missing too,
// the comparison with DefaultLanguageId ends the recursion, and the current table stays.
void ServiceLocalization::ChangeLanguage(SystemLanguage language) {
    auto table = FindAvailable(language);
    if (!table) {
        Log::E("ServiceLocalization.ChangeLanguage",
               "no language data for id '" + std::string(LanguageName(language)) + "'");
        // The default must exist; without it there is nothing to fall back to.
        if (_localizationsData && language != _localizationsData->DefaultLanguageId)
            ChangeLanguage(_localizationsData->DefaultLanguageId);
        return;
    }
    table->Init();
    // Set before the event is raised, because listeners that redraw read their texts from the
    // current table.
    _currentLanguageData = table;
    _isUserSetLanguage = true;
    // Saved as the English name, which GetLanguage reads back at the next Init.
    engine::PlayerPrefs::SetString(CURRENT_LANGUAGE_KEY, LanguageName(table->Id));
    OnChangeLanguage.Invoke();
}

void ServiceLocalization::ChangeNextLanguage() {
    const auto& list = SupportLanguages();
    if (list.empty()) {
        Log::E("ServiceLocalization.ChangeNextLanguage", "no languages");
        return;
    }
    // Stays 0 when the current table is not in the list, so the switch then goes to the first one.
    std::size_t next = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Compares pointers, which works because the current table is taken from this same list.
        // With three tables, index 2 leads to (2 + 1) % 3 = 0.
        if (list[i] == _currentLanguageData) {
            next = (i + 1) % list.size();
            break;
        }
    }
    if (list[next]) ChangeLanguage(list[next]->Id);
}

// Falls back from the current table to the default of the loaded set, and to English when nothing
// is loaded.
SystemLanguage ServiceLocalization::CurrentLanguage() const {
    return _currentLanguageData ? _currentLanguageData->Id
                                : (_localizationsData ? _localizationsData->DefaultLanguageId : SystemLanguage::English);
}

// The list is unfiltered, so it can include tables marked unavailable.
const std::vector<std::shared_ptr<LocalizationData>>& ServiceLocalization::SupportLanguages() const {
    return _localizationsData ? _localizationsData->Languages : kNoLanguages;
}

}  // namespace org::quorvel::framework::services
