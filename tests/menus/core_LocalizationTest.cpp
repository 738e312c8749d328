// Choosing the language at start-up, look-ups, switching, codes, the text views and the shipped
// language tables.
#include <set>

#include "core_MenusFixture.h"
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "framework/boot/BaseGameConfig.h"
#include "framework/localization/LocalizedTextView.h"
#include "framework/localization/ServiceLocalization.h"

namespace menus_test {

using org::quorvel::framework::LocalizationData;
using org::quorvel::framework::LocalizationsData;
using org::quorvel::framework::LocalizedTextView;
using org::quorvel::framework::SystemLanguage;
using org::quorvel::framework::services::ServiceLocalization;

// The service instance, the device language and the build's forced language are all shared state
// that outlives a test. The fixture clears or saves them before each test and puts them back after
// it, so the order of the tests does not matter.
class LocalizationTest : public MenusFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first and taken down last, so it is there for everything done
        // in between.
        MenusFixture::SetUp();
        ServiceLocalization::ResetInstance();
        savedDevice_ = Application::systemLanguage();
        org::quorvel::framework::BaseGameConfig::DefaultLanguage.reset();
    }
    void TearDown() override {
        Application::setSystemLanguage(savedDevice_);
        ServiceLocalization::ResetInstance();
        MenusFixture::TearDown();
    }
    // English (default), Russian, German (not available), Spanish.
    static std::shared_ptr<LocalizationsData> Tables(bool englishFirst = true) {
        // The tables hold the awkward cases on purpose: "strDup" is there twice, German has a
        // table that is not available, and Spanish has no "strLevel". The order of the languages
        // matters to ChangeNextLanguage; with englishFirst false the unavailable German leads and
        // English stands third.
        auto data = std::make_shared<LocalizationsData>();
        data->DefaultLanguageId = SystemLanguage::English;
        auto table = [](SystemLanguage id, const char* name, bool available, std::vector<std::pair<std::string, std::string>> texts) {
            auto t = std::make_shared<LocalizationData>();
            t->Id = id;
            t->Name = name;
            t->IsAvailable = available;
            for (auto& [k, v] : texts) t->Texts.push_back({k, v});
            return t;
        };
        auto en = table(SystemLanguage::English, "English", true,
                        {{"strHello", "Hello"}, {"strLevel", "level {0} up"}, {"strDup", "first"}, {"strDup", "second"}});
        auto de = table(SystemLanguage::German, "Deutsch", false, {{"strHello", "Hallo"}});
        auto ru = table(SystemLanguage::Russian, "Русский", true, {{"strHello", "привет"}, {"strLevel", "уровень {0}"}});
        auto es = table(SystemLanguage::Spanish, "Español", true, {{"strHello", "Hola"}});
        if (englishFirst)
            data->Languages = {en, ru, de, es};
        else
            data->Languages = {de, ru, en, es};
        return data;
    }
    static ServiceLocalization& L() { return ServiceLocalization::Instance(); }
    std::string savedDevice_;
};

TEST_F(LocalizationTest, StartLanguageComesFromTheSavedChoiceTheDeviceOrTheDefault) {
    struct Case {
        const char* what;
        const char* saved;   // "" = nothing saved
        const char* device;  // as the platform reports it
        SystemLanguage expected;
        // True when the saved text names a known language, even one that is not available:
        // "German" counts, "Klingon!!" does not.
        bool userSet;
    } const cases[] = {
        {"device language with a table", "", "ru_RU.UTF-8", SystemLanguage::Russian, false},
        {"device language without a table", "", "fr_FR.UTF-8", SystemLanguage::English, false},
        {"device table not available", "", "de_DE", SystemLanguage::English, false},
        {"C locale", "", "C", SystemLanguage::English, false},
        {"saved choice wins over the device", "Spanish", "ru_RU.UTF-8", SystemLanguage::Spanish, true},
        {"saved garbage: default, not the device", "Klingon!!", "ru_RU.UTF-8", SystemLanguage::English, false},
        {"saved but not available", "German", "ru_RU", SystemLanguage::English, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new instance and empty preferences make each case a first launch. The saved choice and
        // the device language have to be in place before Init, which is where the language is
        // chosen.
        ServiceLocalization::ResetInstance();
        PlayerPrefs::DeleteAll();
        if (*c.saved) PlayerPrefs::SetString("CurrentLanguage", c.saved);
        Application::setSystemLanguage(c.device);
        L().Init(Tables());
        EXPECT_EQ(L().CurrentLanguage(), c.expected);
        EXPECT_EQ(L().IsUserSetLanguage(), c.userSet);
        // The start-up choice is never written back.
        EXPECT_EQ(PlayerPrefs::GetString("CurrentLanguage"), c.saved);
    }
}

TEST_F(LocalizationTest, LookUpsFallBackToTheKey) {
    EXPECT_EQ(L().GetStrById("strHello"), "strHello");  // before Init
    EXPECT_TRUE(ErrorLogged("ServiceLocalization not init"));
    L().Init(Tables());
    EXPECT_EQ(L().GetStrById("strHello"), "Hello");
    EXPECT_EQ(L().GetStrById("strDup"), "second");  // a later duplicate wins
    EXPECT_EQ(L().GetStrById(""), "");
    EXPECT_TRUE(ErrorLogged("id is null or empty"));
    // A miss hands back the id it was given, so a missing text shows as its key, and the error
    // names the current language beside it.
    EXPECT_EQ(L().GetStrById("strMissing"), "strMissing");
    EXPECT_TRUE(ErrorLogged("Not find localized for 'English = strMissing'"));
    L().Init(nullptr);
    EXPECT_TRUE(ErrorLogged("data is null"));
}

TEST_F(LocalizationTest, SwitchingSavesTheChoiceAndFallsBackToTheDefault) {
    // Starts on English from the device, so the switch to Russian is a real change and the user
    // flag can only come from that switch.
    Application::setSystemLanguage("en_GB.UTF-8");
    L().Init(Tables());
    int changes = 0;
    L().OnChangeLanguage.Add([&] { ++changes; });
    // The explicit string_view picks the overload that takes a short code instead of the enum.
    L().ChangeLanguage(std::string_view("ru"));
    EXPECT_EQ(L().CurrentLanguage(), SystemLanguage::Russian);
    EXPECT_TRUE(L().IsUserSetLanguage());
    EXPECT_EQ(PlayerPrefs::GetString("CurrentLanguage"), "Russian");
    // A language that is not available leads to the default and does not leave Russian in place.
    // The event fires for that as well, which makes the count two.
    L().ChangeLanguage(SystemLanguage::German);  // not available
    EXPECT_TRUE(ErrorLogged("no language data for id 'German'"));
    EXPECT_EQ(L().CurrentLanguage(), SystemLanguage::English);
    EXPECT_EQ(changes, 2);
    // Next after the last wraps to the first, even when that one is not available.
    ServiceLocalization::ResetInstance();
    // The choice saved above is still in the preferences and may steer this Init, so Spanish is
    // set by hand before stepping on.
    L().Init(Tables(false));  // German, Russian, English, Spanish
    L().ChangeLanguage(SystemLanguage::Spanish);
    // Spanish is last, at index 3, so the step goes to index 0. German is there and not available,
    // so the default, English, is taken.
    L().ChangeNextLanguage();
    EXPECT_EQ(L().CurrentLanguage(), SystemLanguage::English);
    // The step counts from the language in use, English at index 2, and not from the German slot
    // it tried before. That gives Spanish at index 3; counting from German would give Russian.
    L().ChangeNextLanguage();
    EXPECT_EQ(L().CurrentLanguage(), SystemLanguage::Spanish);
}

TEST_F(LocalizationTest, ForcedLanguageOfTheBuildIsTakenAtStart) {
    org::quorvel::framework::BaseGameConfig::DefaultLanguage = "Spanish";
    L().Init(Tables());
    // Init has read the forced language by now, so clearing it does not undo the choice, and a
    // failed check below cannot leave it set.
    org::quorvel::framework::BaseGameConfig::DefaultLanguage.reset();
    EXPECT_EQ(L().CurrentLanguage(), SystemLanguage::Spanish);
    // Taking the forced language is logged as an error even though it worked.
    EXPECT_TRUE(ErrorLogged("Set default language = Spanish"));
}

TEST_F(LocalizationTest, CodesAndDeviceLocales) {
    // The short codes are the service's own: Japanese is "jp", and "ja" is unknown. An unknown
    // code gives English and an error.
    EXPECT_EQ(ServiceLocalization::GetSystemLanguage("jp"), SystemLanguage::Japanese);
    EXPECT_EQ(ServiceLocalization::GetSystemLanguage("ja"), SystemLanguage::English);
    EXPECT_TRUE(ErrorLogged("ServiceLocalization: Not find system language for id 'ja'"));
    EXPECT_EQ(ServiceLocalization::GetSystemLanguage("nb"), SystemLanguage::Norwegian);
    EXPECT_EQ(ServiceLocalization::GetId(SystemLanguage::German), "de");
    // The way back has the same fallback: a language without a code gives "en" and an error.
    EXPECT_EQ(ServiceLocalization::GetId(SystemLanguage::Ukrainian), "en");
    EXPECT_TRUE(ErrorLogged("Not find id for system language 'Ukrainian'"));
    // Only the language part of a locale counts, so the country, the encoding after the dot and
    // the modifier after the @ are dropped. This mapping is separate from the short codes: here
    // "ja" does mean Japanese. A full language name passes through, and a locale that names no
    // language gives "Unknown".
    struct Case {
        const char* locale;
        const char* language;
    } const cases[] = {{"ru_RU.UTF-8", "Russian"}, {"de", "German"},     {"es_ES@euro", "Spanish"},
                       {"ja_JP.UTF-8", "Japanese"}, {"nn_NO", "Norwegian"}, {"C", "Unknown"},
                       {"POSIX", "Unknown"},        {"", "Unknown"},     {"English", "English"}};
    for (const Case& c : cases) EXPECT_EQ(ServiceLocalization::DeviceLanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST_F(LocalizationTest, TextViewPutsTheParamThenUpperCasesThenPrefixes) {
    Application::setSystemLanguage("ru_RU");
    L().Init(Tables());
    auto* text = UIFactory::CreateText("Label", root(), "", 40);
    auto* view = text->gameObject()->AddComponent<LocalizedTextView>();
    view->_toUpper = true;
    // The Russian text "уровень {0}" becomes "уровень 7x", then "УРОВЕНЬ 7X", and the prefix goes
    // on last, so it keeps its small letters. The parameter is upper-cased with the text, and the
    // casing has to handle Cyrillic.
    view->SetText("strLevel", std::string("7x"), true, "lv-");
    EXPECT_EQ(text->text(), "lv-УРОВЕНЬ 7X");
    // With the third argument false the string is shown as it stands, but it is still upper-cased.
    view->SetText("strHello", std::nullopt, false);
    EXPECT_EQ(text->text(), "STRHELLO");  // not looked up
    // Puts a looked-up text with a prefix back in the view, so the redraw below has a prefix to
    // lose.
    view->SetText("strLevel", std::string("3"), true, "lv-");
    // A language change redraws without the prefix.
    L().ChangeLanguage(SystemLanguage::English);
    Frame();
    EXPECT_EQ(text->text(), "LEVEL 3 UP");
    // An authored key wins over one given by code at every redraw.
    view->_localKey = "strHello";
    // The last key given by code was "strLevel", which the Spanish table lacks, so "HOLA" can only
    // come from the authored key.
    L().ChangeLanguage(SystemLanguage::Spanish);
    EXPECT_EQ(text->text(), "HOLA");
}

TEST_F(LocalizationTest, ShippedTablesHoldTheSameKeysAsEnglish) {
    auto data = LocalizationsData::LoadDefault();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->DefaultLanguageId, SystemLanguage::English);
    ASSERT_EQ(data->Languages.size(), 5u);
    auto keys = [](const LocalizationData& t) {
        std::set<std::string> out;
        // A set folds repeated keys into one, so the comparison finds missing and extra keys but
        // not duplicates.
        for (const auto& text : t.Texts) out.insert(text.Key);
        return out;
    };
    // The first table is the reference for the others; the check below makes sure that it is
    // English.
    const auto english = keys(*data->Languages[0]);
    EXPECT_EQ(data->Languages[0]->Id, SystemLanguage::English);
    for (const auto& table : data->Languages) {
        SCOPED_TRACE(table->Name);
        EXPECT_TRUE(table->IsAvailable);
        EXPECT_EQ(keys(*table), english);
        for (const auto& text : table->Texts) EXPECT_FALSE(text.Value.empty()) << text.Key;
    }
}

TEST_F(LocalizationTest, DamagedTablesAreLoggedAndLeftOut) {
    LocalizationData out;
    EXPECT_FALSE(LocalizationsData::ParseTable("{not json", out));
    // The Id has to be text that names a language. Without it the whole table is refused, like
    // broken JSON.
    EXPECT_FALSE(LocalizationsData::ParseTable(R"({"Id": 7})", out));
    // Other wrong fields do not cost the table: a Name that is not text falls back to the
    // language's own name, and the numeric "n" is left out, so one text remains.
    EXPECT_TRUE(LocalizationsData::ParseTable(R"({"Id": "Russian", "Name": 5, "IsAvailable": "yes", "Texts": {"a": "b", "n": 1}})", out));
    EXPECT_EQ(out.Id, SystemLanguage::Russian);
    EXPECT_EQ(out.Name, "Russian");
    EXPECT_EQ(out.Texts.size(), 1u);
    // A folder that is not there gives null and an error, not an empty set of tables.
    EXPECT_EQ(LocalizationsData::LoadFolder(Folder() + "/nowhere"), nullptr);
    EXPECT_TRUE(ErrorLogged("LocalizationsData.LoadFolder"));
}

}  // namespace menus_test
