/*
 * Drives the language screen through a real menu controller and checks what it leaves behind. Each
 * test starts the menus, on language tables of its own or with none passed, opens the screen and
 * reads its cells. Taps are made by invoking a cell's OnClick, and their effect is followed into
 * the localization service, PlayerPrefs and the redrawn title. The service is reached through one
 * shared instance, so a listener added in a test has to be removed there.
 */
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "menus/languages/LanguageCell.h"
#include "menus/languages/LanguagesMenu.h"
#include "settings_Fixture.h"

namespace menus_test {

using org::quorvel::framework::LocalizationData;
using org::quorvel::framework::SystemLanguage;

class LanguagesMenuTest : public SettingsFixture {
protected:
    // Tables of the given languages, each with one text; English is the default.
    static std::shared_ptr<LocalizationsData> Languages(std::vector<std::pair<SystemLanguage, bool>> list) {
        // Title, name and sample text all derive from the language's name, so a check can tell
        // which table a text came from: Russian gives "Language of Russian".
        auto set = std::make_shared<LocalizationsData>();
        for (auto [id, available] : list) {
            auto t = std::make_shared<LocalizationData>();
            t->Id = id;
            t->Name = org::quorvel::framework::LanguageName(id);
            t->LocalizedTitle = t->Name + " title";
            t->IsAvailable = available;
            t->Texts = {{"strLanguage", "Language of " + t->Name}};
            set->Languages.push_back(t);
        }
        return set;
    }
    // The cell template's own place is where the grid starts. Reading it here keeps the expected
    // positions right when the layout moves the template.
    static Vector2 TemplatePlace(LanguagesMenu* m) {
        return static_cast<RectTransform*>(m->_cellPrefab->transform())->anchoredPosition();
    }
};

TEST_F(LanguagesMenuTest, CellsFillTwoColumnsAndSkipUnavailableLanguages) {
    // Two of the seven tables are unavailable and sit between available ones, so a skipped
    // language must neither get a cell nor leave a hole in the grid.
    MenusController* c = Start(Languages({{SystemLanguage::English, true},
                                          {SystemLanguage::German, false},
                                          {SystemLanguage::Russian, true},
                                          {SystemLanguage::Spanish, true},
                                          {SystemLanguage::French, true},
                                          {SystemLanguage::Italian, false},
                                          {SystemLanguage::Polish, true}}));
    auto* m = Open<LanguagesMenu>(c);
    ASSERT_NE(m, nullptr);
    const Vector2 o = TemplatePlace(m);
    // The columns mirror each other around x = 0, so only the distance counts, whichever side the
    // template stands on.
    const float x = std::fabs(o.x);
    // Cell i lands in column i % 2 and row i / 2, with rows 125 apart. Polish is the fifth
    // available language, i = 4, hence left column, row 2, o.y - 250.
    const std::vector<std::pair<SystemLanguage, Vector2>> expected = {
        {SystemLanguage::English, {-x, o.y}},          {SystemLanguage::Russian, {x, o.y}},
        {SystemLanguage::Spanish, {-x, o.y - 125}},    {SystemLanguage::French, {x, o.y - 125}},
        {SystemLanguage::Polish, {-x, o.y - 250}}};
    const auto cells = m->Cells();
    ASSERT_EQ(cells.size(), expected.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->Data()->Id, expected[i].first) << i;
        EXPECT_EQ(cells[i]->Position(), expected[i].second) << i;
        EXPECT_EQ(cells[i]->_titleTxt->text(), cells[i]->Data()->LocalizedTitle);
        EXPECT_TRUE(cells[i]->gameObject()->activeSelf());
    }
    // The template itself must stay hidden, or it would show as an extra cell.
    EXPECT_FALSE(m->_cellPrefab->gameObject()->activeSelf());
    // The content reaches from its top to the last row, plus the same margin below as above the
    // first row. With o.y = -70 the last row is at -320 and the height is 320 + 70 = 390.
    EXPECT_FLOAT_EQ(m->_scrollRect->content->sizeDelta().y, -(o.y - 250) - o.y);
    EXPECT_FALSE(m->_loaderIndicator->activeSelf());
}

TEST_F(LanguagesMenuTest, OpeningMarksAndStoresTheCurrentLanguageAndATapSwitches) {
    MenusController* c = Start(Languages({{SystemLanguage::English, true}, {SystemLanguage::Russian, true}}));
    auto& loc = svc::ServiceLocalization::Instance();
    int redraws = 0;
    engine::Callback<void()> counter([&] { ++redraws; });
    loc.OnChangeLanguage.Add(counter);
    // Nothing has been chosen yet. Opening the screen is what stores the current language, which
    // is why the flag turns true and one redraw is counted below without a tap.
    EXPECT_FALSE(loc.IsUserSetLanguage());
    auto* m = Open<LanguagesMenu>(c);
    const auto cells = m->Cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_TRUE(cells[0]->IsSelected());
    EXPECT_FALSE(cells[1]->IsSelected());
    EXPECT_TRUE(cells[0]->_selectedImage->activeSelf());
    EXPECT_FALSE(cells[1]->_selectedImage->activeSelf());
    EXPECT_EQ(cells[0]->_bgImage->color(), cells[0]->_activeColor);
    EXPECT_EQ(cells[1]->_bgImage->color(), cells[1]->_passiveColor);
    EXPECT_EQ(engine::PlayerPrefs::GetString("CurrentLanguage"), "English");
    EXPECT_TRUE(loc.IsUserSetLanguage());
    EXPECT_EQ(redraws, 1);

    // The screen's own title redraws in the new language at once.
    Text* title = m->transform()->Find("TitleText")->gameObject()->GetComponent<Text>();
    // The cell is passed to its own event, since the handler learns from the argument which
    // language was tapped.
    cells[1]->OnClick.Invoke(cells[1]);
    EXPECT_EQ(loc.CurrentLanguage(), SystemLanguage::Russian);
    EXPECT_TRUE(cells[1]->IsSelected());
    EXPECT_FALSE(cells[0]->IsSelected());
    EXPECT_EQ(engine::PlayerPrefs::GetString("CurrentLanguage"), "Russian");
    // The table holds "Language of Russian"; the title shows its text in capitals.
    EXPECT_EQ(title->text(), "LANGUAGE OF RUSSIAN");
    EXPECT_EQ(redraws, 2);

    // The selected one again: the texts redraw once more, nothing else changes.
    cells[1]->OnClick.Invoke(cells[1]);
    EXPECT_EQ(redraws, 3);
    EXPECT_EQ(loc.CurrentLanguage(), SystemLanguage::Russian);
    EXPECT_TRUE(cells[1]->IsSelected());
    // The counter writes to a local variable by reference, so it must leave the service's list
    // before this test returns.
    loc.OnChangeLanguage.Remove(counter);
}

TEST_F(LanguagesMenuTest, EveryPackagedLanguageIsOffered) {
    MenusController* c = Start();
    auto* m = Open<LanguagesMenu>(c);
    // The expected count comes from the service's own tables, so adding a language needs no change
    // here. The floor of five guards against both sides being equal only because little was
    // loaded.
    const auto& all = svc::ServiceLocalization::Instance().SupportLanguages();
    std::size_t available = 0;
    for (const auto& l : all) available += l->IsAvailable ? 1 : 0;
    EXPECT_GE(available, 5u);
    EXPECT_EQ(m->Cells().size(), available);
    m->_closeBtn->onClick.Invoke();
    Seconds(0.5f);
    EXPECT_FALSE(c->IsShow<LanguagesMenu>());
}

}  // namespace menus_test
