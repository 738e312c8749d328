#pragma once
// Every available language in two columns; a tap switches the game to it and every text redraws.
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "framework/localization/LocalizationData.h"
#include "menus/core/BaseMenu.h"

namespace engine::ui {
class ScrollRect;
}
class LanguageCell;

class LanguagesMenu : public BaseMenu {
public:
    static constexpr float ROW_STEP = 125.0f;

    // Authored. _cellPrefab is the template cell placed in the list (its place sets the grid's
    // first cell and column offset); _cellBuilder makes more like it. It hides once the cells exist.
    engine::ui::ScrollRect* _scrollRect = nullptr;
    LanguageCell* _cellPrefab = nullptr;
    engine::Prefab _cellBuilder;
    engine::ui::Button* _closeBtn = nullptr;
    engine::GameObject* _loaderIndicator = nullptr;

    void Start() override;
    void ShowComplete() override;
    // Escape or a back key leaves as the close button does.
    void ClickBackButton() override { PressButton(_closeBtn); }
    void OnDestroy() override;

    void SelectLanguage(org::quorvel::framework::SystemLanguage language);
    std::vector<LanguageCell*> Cells() const;

private:
    void BuildCells();
    void OnCellClick(LanguageCell* cell);

    std::vector<engine::Ref<LanguageCell>> _cells;
    engine::Callback<void(LanguageCell*)> _onCellClick;
    bool _built = false;
};
