/*
 * Fills a card from its game's record and acts on taps. MiniGameCellData hands its game to the
 * bound view through RefreshData, and Refresh stores it, since OnClick later works from that
 * stored pointer. Because views are reused for other games, Refresh switches parts off as well as
 * on. A tap goes to the tournament's picks while that mode is on, and otherwise starts a match if
 * the build has the scene.
 */
#include "menus/select/MiniGameCell.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneLoader.h"
#include "menus/select/MiniGameCellTournament.h"
#include "menus/select/MiniGamePreviews.h"
#include "menus/core/MenusController.h"
#include "menus/popups/FastAlertMenu.h"
#include "party/MatchStart.h"
#include "party/tournament/TournamentController.h"

namespace scenes = org::quorvel::framework::scenes;
using org::quorvel::framework::services::ServiceLocalization;

namespace {

// A catalogue can list a game whose scene this build does not ship yet.
bool SceneIsInBuild(const std::string& name) {
    for (int i = 0; i < engine::SceneManager::buildCount(); ++i)
        if (engine::SceneManager::NameOfBuildIndex(i) == name) return true;
    return false;
}

}  // namespace

void MiniGameCell::Start() {
    if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.Add({this, &MiniGameCell::OnClick});
}

void MiniGameCell::Refresh(const MiniGameData* data) {
    _data = data;
    // Runs for a null record too, which hides the badge; the rest of the card then keeps what it
    // showed.
    if (_tournament) _tournament->Init(data);
    if (!data) return;
    // Scripts and tests reach a card by its game's name.
    gameObject()->setName(data->Name);
    const auto preview = MiniGamePreviews::Of(*data);
    if (_previewImage) _previewImage->setSprite(preview);
    if (_titleText)
        _titleText->setText(data->Title.empty() ? data->Name : ServiceLocalization::Instance().GetStrById(data->Title));
    if (_unknownPreviewGO) _unknownPreviewGO->SetActive(data->SceneName.empty());
    if (_previewImage) _previewImage->gameObject()->SetActive(preview != nullptr);
    if (_noPreviewGO) _noPreviewGO->SetActive(!preview && !data->SceneName.empty());
    _isAvailable = data->IsAvailable;
    if (_grayscaleEffect) _grayscaleEffect->setEnabled(!_isAvailable);
    if (_previewImage) {
        engine::Color c = _previewImage->color();
        c.a = _isAvailable ? 1.0f : 0.7f;
        _previewImage->setColor(c);
    }
    // A control type without an entry leaves all the chips off.
    for (const auto& [type, go] : _controls)
        if (go) go->SetActive(type == data->ControlType);
}

void MiniGameCell::OnClick() {
    if (!_data || !_isAvailable) return;
    if (TournamentController::Instance().IsEnabled()) {
        TournamentController::Instance().RefreshMiniGames(_data->Name);
        return;
    }
    if (!SceneIsInBuild(_data->SceneName)) {
        if (auto* c = MenusController::Instance()) c->Show<FastAlertMenu>({{"text", std::string("strComingSoon")}});
        return;
    }
    StartMatch(*_data, UserDataController::Instance().GetResourceValue(Constants::RES_USERS_COUNT));
}

void MiniGameCellData::RefreshData() {
    BaseCellData::RefreshData();
    // Without a bound view the cast gives null and there is nothing to fill in.
    if (auto* cell = dynamic_cast<MiniGameCell*>(View)) cell->Refresh(_data);
}
