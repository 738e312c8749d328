#include "menus/select/SelectCountPlayersView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/progress/Constants.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/progress/UserDataController.h"
#include "menus/core/MenusController.h"
#include "menus/main/LaterMenus.h"
#include "menus/skins/SkinsMenu.h"
#include "party/data/PlayersData.h"

namespace {

void SetTextsAlpha(engine::Component* root, float alpha) {
    if (!root) return;
    for (engine::ui::Text* t : root->GetComponentsInChildren<engine::ui::Text>(true)) {
        engine::Color c = t->color();
        c.a = alpha;
        t->setColor(c);
    }
}

}  // namespace

void SelectCountPlayersView::Start() {
    _started = true;
    for (std::size_t i = 0; i < _playersButtons.size(); ++i) {
        if (!_playersButtons[i]) continue;
        const int count = static_cast<int>(i) + 1;
        _playersButtons[i]->onClick.Add([this, count] { SetPlayersCount(count); });
    }
    if (_useBotsToggle) _useBotsToggle->onValueChanged.Add({this, &SelectCountPlayersView::OnUseBotsChanged});
    if (_settingsBtn) {
        // The skins menu closes back to the list this panel sits on, party or single player.
        _settingsBtn->onClick.Add([] {
            const bool single = UserDataController::Instance().SinglePlayerGame();
            if (auto* c = MenusController::Instance())
                c->Show<SkinsMenu>({{"FromMenu", std::string(single ? "SelectMiniGameMenu1" : "SelectMiniGameMenu234")}});
        });
    }
    RefreshView();
}

// Back from the other list (one player or party), this one shows its own mode again.
void SelectCountPlayersView::OnEnable() {
    if (_started) RefreshView();
}

void SelectCountPlayersView::ShowNames(bool botsAfterFirst) {
    const PlayersData* players = UserDataController::Instance().PlayersData();
    if (!players) return;
    const std::string bot =
        botsAfterFirst ? org::quorvel::framework::services::ServiceLocalization::Instance().GetStrById("strBot") : std::string();
    for (std::size_t i = 0; i < _playersNamesTexts.size() && i < players->Players.size(); ++i) {
        if (!_playersNamesTexts[i]) continue;
        const bool isBot = botsAfterFirst && i > 0;
        _playersNamesTexts[i]->setText(players->Players[i].Name + (isBot ? "  \u00B7  " + bot : std::string()));
    }
}

void SelectCountPlayersView::OnUseBotsChanged(bool value) {
    UserDataController::Instance().SetResource(Constants::RES_USE_BOTS, value);
    RefreshView();
}

void SelectCountPlayersView::SetPlayersCount(int count) {
    UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, count);
    RefreshView();
}

void SelectCountPlayersView::RefreshView() {
    if (UserDataController::Instance().SinglePlayerGame()) {
        RefreshSinglePlayerView();
        return;
    }
    ShowNames(false);
    const int n = UserDataController::Instance().GetResourceValue(Constants::RES_USERS_COUNT);
    for (std::size_t i = 0; i < _playersButtons.size(); ++i) {
        engine::ui::Button* button = _playersButtons[i];
        if (!button) continue;
        if (auto* image = button->GetComponent<engine::ui::Image>())
            image->setColor(static_cast<int>(i) + 1 == n ? _selectedColor : engine::Color::white());
    }
    if (!_playersButtons.empty() && _playersButtons[0]) {
        _playersButtons[0]->setInteractable(false);
        SetTextsAlpha(_playersButtons[0], 0.5f);
    }
    if (_useBotsToggle) {
        _useBotsToggle->setInteractable(false);
        _useBotsToggle->setIsOn(false);
    }
    // The switch shows bots off; a saved "on" from before (the switch was already off, so its
    // listener did not run) would still fill the empty seats with bots.
    auto& user = UserDataController::Instance();
    if (user.GetResourceValue(Constants::RES_USE_BOTS) != 0) user.SetResource(Constants::RES_USE_BOTS, 0);
    if (n == 1) {
        SetPlayersCount(2);
        return;
    }
    if (_useBotsToggle) SetTextsAlpha(_useBotsToggle, _useBotsToggle->interactable() ? 1.0f : 0.5f);
}

// One player: the first seat is the player's, bots play the other three. The count and the bots
// switch show that and take no taps.
void SelectCountPlayersView::RefreshSinglePlayerView() {
    auto& user = UserDataController::Instance();
    if (user.GetResourceValue(Constants::RES_USERS_COUNT) != 1) user.SetResource(Constants::RES_USERS_COUNT, 1);
    if (user.GetResourceValue(Constants::RES_USE_BOTS) != 1) user.SetResource(Constants::RES_USE_BOTS, 1);
    for (std::size_t i = 0; i < _playersButtons.size(); ++i) {
        engine::ui::Button* button = _playersButtons[i];
        if (!button) continue;
        if (auto* image = button->GetComponent<engine::ui::Image>()) image->setColor(i == 0 ? _selectedColor : engine::Color::white());
        // The chosen count keeps its colour; the others are greyed out.
        button->setInteractable(i == 0);
        SetTextsAlpha(button, i == 0 ? 1.0f : 0.5f);
    }
    if (_useBotsToggle) {
        _useBotsToggle->setInteractable(false);
        _useBotsToggle->setIsOn(true);
        SetTextsAlpha(_useBotsToggle, 1.0f);
    }
    ShowNames(true);
}
