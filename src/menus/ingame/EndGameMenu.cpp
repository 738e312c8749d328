#include "menus/ingame/EndGameMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/boot/BaseGameConfig.h"
#include "framework/localization/LocalizedTextView.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/services/ads/ServiceAds.h"
#include "framework/sound/SoundsController.h"
#include "menus/rate/RateGameController.h"
#include "framework/tween/TweenCoroutine.h"
#include "menus/ingame/EndGameScores.h"
#include "menus/resources/CoinsMenu.h"
#include "party/MatchStart.h"
#include "party/MatchServices.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"
#include "skins/SkinsController.h"

using org::quorvel::framework::GameConfig;
using org::quorvel::framework::LocalizedTextView;
using org::quorvel::framework::services::ServiceAds;
using org::quorvel::framework::utils::TweenCoroutine;

void EndGameMenu::InitLinkMenus() { AddedLinkMenu<CoinsMenu>(); }

void EndGameMenu::Start() {
    AddedListenerToButton(_replayBtn, [this] { ClickReplay(); });
    AddedListenerToButton(_collectXBtn, [this] { ClickCollect(); });
    AddedListenerToButton(_menuBtn, [this] { ClickMenu(); });
    ServiceAds::Instance().OnRefreshVideoReward.Add({this, &EndGameMenu::OnRefreshVideoReward});
    SetCollectEnabled(ServiceAds::Instance().IsAnyRewardAvailable());
}

void EndGameMenu::OnDestroy() {
    ServiceAds::Instance().OnRefreshVideoReward.Remove({this, &EndGameMenu::OnRefreshVideoReward});
    BaseMenu::OnDestroy();
}

void EndGameMenu::OnRefreshVideoReward(std::string_view, bool) {
    SetCollectEnabled(ServiceAds::Instance().IsAnyRewardAvailable());
}

void EndGameMenu::SetCollectEnabled(bool value) {
    if (!_collectXBtn) return;
    _collectXBtn->setInteractable(value);
    auto* group = _collectXBtn->GetComponent<engine::ui::CanvasGroup>();
    if (!group) group = _collectXBtn->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    group->alpha = value ? 1.0f : 0.5f;
}

void EndGameMenu::SetData(const MenuTable* data) {
    const auto* players = MenuValue<std::vector<Player*>>(data, "Players");
    const MiniGameData* miniGameData = MatchServices::MiniGameDataFrom(data);
    if (!players || !miniGameData) {
        Log::E("EndGameMenu.SetData", "data is null or missing key 'Players'");
        return;
    }
    // Bodies wake on an active stage, so their animators take the podium's animation sets.
    if (_podium) _podium->SetActive(true);
    if (_endGameScores) _endGameScores->Init(*players, *miniGameData);
    for (std::size_t i = 0; i < players->size() && i < _placesSpawners.size(); ++i) {
        const Player* player = (*players)[i];
        if (!player || !_placesSpawners[i]) continue;
        if (Player* body = PlaceBody(*player, static_cast<int>(i))) _bodies.push_back(body);
    }
    if (!_bodies.empty()) {
        _coins = engine::Random::Range(GameConfig::CoinsRewardMin, GameConfig::CoinsRewardMax);
        SetCoinsText();
    }
}

Player* EndGameMenu::PlaceBody(const Player& player, int index) {
    const PlayersData* catalogue = UserDataController::Instance().PlayersData();
    if (!catalogue || !catalogue->PlayerPrefab) {
        Log::E("EndGameMenu.SetData", "no player template");
        return nullptr;
    }
    engine::GameObject* go = catalogue->PlayerPrefab.Instantiate(_placesSpawners[index]);
    Player* body = go ? go->GetComponent<Player>() : nullptr;
    if (!body) {
        Log::E("EndGameMenu.SetData", "player template without Player");
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    body->Init(player.Data(), index == 0 ? _winRuntimeAnimatorController : _loseRuntimeAnimatorController);
    body->transform()->setLocalRotation(engine::Quaternion::Euler(0, 180, 0));
    // A match often ends inside a contact report; the clone's body then still steps once before its
    // physics goes, and would put back the pose it was made with.
    if (auto* rb = body->GetComponent<engine::Rigidbody>()) rb->setRotation(body->transform()->rotation());
    body->RemovePhysics();

    std::string name;
    if (player.Data()) {
        const int skinId = UserDataController::Instance().GetResourceValue(player.Data()->PlayerId);
        if (auto skin = SkinsController::Instance().GetColoredSkinData(skinId)) name = skin->Name;
    }
    AddNameLabel(body->transform(), index + 1, LocalizedTextView::ToUpperUtf8(name));
    return body;
}

void EndGameMenu::AddNameLabel(engine::Transform* body, int place, const std::string& text) {
    if (!_playerNameTMPPrefab) return;
    engine::GameObject* label = _playerNameTMPPrefab.Instantiate(body);
    if (!label) return;
    label->SetActive(true);
    const float x = place == 1 ? 0.0f : place == 2 ? -0.1f : 0.1f;
    label->transform()->setLocalPosition({x, 2.7f, 1.0f});
    label->transform()->setLocalRotation(engine::Quaternion::Euler(0, 180, 0));
    if (auto* t = label->GetComponentInChildren<engine::ui::Text>(true)) t->setText(text);
    if (auto* canvas = label->GetComponent<engine::ui::Canvas>(); canvas && _podiumCamera) canvas->worldCamera = _podiumCamera;
}

void EndGameMenu::SetCoinsText() {
    if (_coinsText) _coinsText->setText(std::to_string(_coins));
}

void EndGameMenu::ShowStart() {
    if (_podium) _podium->SetActive(true);
    org::quorvel::framework::services::SoundsController::Play(org::quorvel::framework::services::SoundId::WIN);
    ServiceAds::Instance().ShowBanner();
}

void EndGameMenu::ShowComplete() { ServiceAds::Instance().TryShowInterstitial("endGame", ""); }

void EndGameMenu::HideComplete() {
    if (_podium) _podium->SetActive(false);
}

void EndGameMenu::HideRewardButtons() {
    if (_menuBtn) _menuBtn->gameObject()->SetActive(false);
    if (_collectXBtn) _collectXBtn->gameObject()->SetActive(false);
}

void EndGameMenu::ClickMenu() {
    PayOut();
    HideRewardButtons();
}

void EndGameMenu::ClickCollect() {
    HideRewardButtons();
    engine::Ref<EndGameMenu> self(this);
    ServiceAds::Instance().ShowAnyVideoRewarded(
        "endGame",
        [self] {
            if (!self) return;
            EndGameMenu* m = self.get();
            m->StartCoroutine(TweenCoroutine::ToValue(
                [self](float v) {
                    if (!self) return;
                    self->_coins = static_cast<int>(v);
                    self->SetCoinsText();
                },
                static_cast<float>(m->_coins), static_cast<float>(m->_coins * GameConfig::CoinsRerawdMultiplier),
                COUNT_UP_SECONDS, 0.0f, COUNT_UP_HOLD_SECONDS,
                [self] {
                    if (self) self->PayOut();
                }));
        },
        [self] {
            if (self) self->PayOut();
        });
}

void EndGameMenu::ClickReplay() { LoadMain(); }

void EndGameMenu::PayOut() {
    // Both ways to collect end here; an ad network answering twice must not pay twice.
    if (_paid) return;
    _paid = true;
    UserDataController::Instance().ChangeResource(Constants::RES_COIN, _coins, _coinsText ? _coinsText->transform() : nullptr);
    UserDataController::Instance().ChangeResource(Constants::RES_XP, MATCH_XP);
    // A collected reward is the rate prompt's occasion, once per match; when the prompt comes up it
    // takes the players home itself.
    Invoke("LoadMain", LOAD_MAIN_DELAY, [this] {
        if (!RateGameController::Instance().CheckAfterWin()) LoadMain();
    });
}

void EndGameMenu::LoadMain() {
    if (MatchServices::LoadScene) MatchServices::LoadScene(MAIN_SCENE_NAME);
    else Log::E("EndGameMenu.LoadMain", "no scene loader");
}
