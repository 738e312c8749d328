/*
 * Fills the language list and switches the game's language. Start lays out cells from the authored
 * template; a tap or the menu's showing goes through SelectLanguage, which marks the matching cell
 * and then changes the language. Marking reaches only cells that exist, so BuildCells has to come
 * first.
 */
#include "menus/languages/LanguagesMenu.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "framework/localization/ServiceLocalization.h"
#include "menus/languages/LanguageCell.h"
#include "menus/main/MainMenu.h"

using org::quorvel::framework::SystemLanguage;
using org::quorvel::framework::services::ServiceLocalization;

void LanguagesMenu::Start() {
    AddedListenerToButton(_closeBtn, [] {
        if (auto* c = MenusController::Instance()) c->Show<MainMenu>();
    });
    BuildCells();
    // The first built cell takes the template's exact place, so the template must be hidden or the
    // two would overlap.
    if (_cellPrefab) _cellPrefab->gameObject()->SetActive(false);
}

void LanguagesMenu::BuildCells() {
    if (_built || !_cellPrefab) return;
    // Set before the loop, so a build that stops on a bad template is not tried again.
    _built = true;
    // Kept as a member because OnDestroy needs the same callback to remove it from the cells.
    _onCellClick = engine::Callback<void(LanguageCell*)>(this, &LanguagesMenu::OnCellClick);
    auto* templateRt = dynamic_cast<engine::ui::RectTransform*>(_cellPrefab->transform());
    const engine::Vector2 origin = templateRt ? templateRt->anchoredPosition() : engine::Vector2{0, 0};
    engine::Transform* parent = _cellPrefab->transform()->parent();
    const float x = std::fabs(origin.x);
    auto* content = _scrollRect ? _scrollRect->content : nullptr;
    int n = 0;
    for (const auto& language : ServiceLocalization::Instance().SupportLanguages()) {
        // Skipped languages do not advance n, so they leave no hole in the grid.
        if (!language || !language->IsAvailable) continue;
        engine::GameObject* go = _cellBuilder ? _cellBuilder.Instantiate(parent) : nullptr;
        auto* cell = go ? go->GetComponent<LanguageCell>() : nullptr;
        if (!cell) {
            Log::E("LanguagesMenu.BuildCells", "cell template without a LanguageCell");
            if (go) engine::Object::Destroy(go);
            return;
        }
        // Two cells share a row through n / 2: with the template at (-230, -70), cells 0 and 1
        // stand at y -70, cells 2 and 3 at -195, with x -230 for even and 230 for odd.
        const float y = origin.y - ROW_STEP * static_cast<float>(n / 2);
        cell->Init(language, n % 2 == 0 ? -x : x, y);
        cell->OnClick.Add(_onCellClick);
        _cells.push_back(cell);
        // The height leaves the same space under the last row as over the first: at y -195 it is
        // 195 + 70 = 265.
        if (content) content->setSizeDelta({content->sizeDelta().x, -y - origin.y});
        ++n;
    }
}

void LanguagesMenu::ShowComplete() {
    if (_loaderIndicator) _loaderIndicator->SetActive(false);
    // Opening the menu marks the current language and also passes it to ChangeLanguage again.
    SelectLanguage(ServiceLocalization::Instance().CurrentLanguage());
}

std::vector<LanguageCell*> LanguagesMenu::Cells() const {
    std::vector<LanguageCell*> out;
    // The list holds references that turn empty when a cell is destroyed, and those are left out.
    for (const auto& c : _cells)
        if (c) out.push_back(c.get());
    return out;
}

void LanguagesMenu::SelectLanguage(SystemLanguage language) {
    for (LanguageCell* cell : Cells()) cell->SetSelected(cell->Data() && cell->Data()->Id == language);
    ServiceLocalization::Instance().ChangeLanguage(language);
}

void LanguagesMenu::OnCellClick(LanguageCell* cell) {
    if (cell && cell->Data()) SelectLanguage(cell->Data()->Id);
}

void LanguagesMenu::OnDestroy() {
    // The handlers go before the list is cleared, since the cells are found through it.
    for (LanguageCell* cell : Cells()) cell->OnClick.Remove(_onCellClick);
    _cells.clear();
    BaseMenu::OnDestroy();
}
