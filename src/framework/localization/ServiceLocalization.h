#pragma once
// Chooses the interface language (saved choice, else the device's, else the default), looks texts
// up by key and tells the texts on screen to redraw when the language changes.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Callback.h"
#include "framework/core/Singleton.h"
#include "framework/localization/LocalizationData.h"

namespace org::quorvel::framework::services {

class ServiceLocalization : public LazySingleton<ServiceLocalization> {
public:
    static constexpr std::string_view CURRENT_LANGUAGE_KEY = "CurrentLanguage";

    // Two-letter codes; "jp" for Japanese and "nb" for Norwegian.
    static const std::vector<std::pair<std::string_view, SystemLanguage>>& pairs();

    // Reads the device language from engine::Application::systemLanguage().
    void Init(std::shared_ptr<LocalizationsData> data);

    std::string GetStrById(std::string_view id) const;
    void ChangeLanguage(SystemLanguage language);
    void ChangeLanguage(std::string_view code) { ChangeLanguage(GetSystemLanguage(code)); }
    void ChangeNextLanguage();

    SystemLanguage CurrentLanguage() const;
    const std::vector<std::shared_ptr<LocalizationData>>& SupportLanguages() const;
    const LocalizationData* CurrentLanguageData() const { return _currentLanguageData.get(); }
    bool IsUserSetLanguage() const { return _isUserSetLanguage; }
    bool IsInit() const { return _isInit; }

    engine::Event<> OnChangeLanguage;

    static SystemLanguage GetSystemLanguage(std::string_view code);
    static std::string GetId(SystemLanguage language);
    // The start-up choice: (language, chosen by the player).
    static std::pair<SystemLanguage, bool> GetLanguage(std::string_view saved, std::string_view device,
                                                       SystemLanguage defaultLanguage);
    // A device language as the platform reports it: an English name ("Russian") is kept, a POSIX
    // locale ("ru_RU.UTF-8", "de", "C") is turned into the language of its code; else "Unknown".
    static std::string DeviceLanguageFromLocale(std::string_view locale);

private:
    friend class LazySingleton<ServiceLocalization>;
    ServiceLocalization() = default;
    std::shared_ptr<LocalizationData> FindAvailable(SystemLanguage language) const;

    bool _isInit = false;
    std::shared_ptr<LocalizationsData> _localizationsData;
    std::shared_ptr<LocalizationData> _currentLanguageData;
    bool _isUserSetLanguage = false;
};

}  // namespace org::quorvel::framework::services
