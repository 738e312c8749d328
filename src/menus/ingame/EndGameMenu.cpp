/*
 * Shows a match's results on a podium and pays its coins and experience once. SetData places the
 * figures and draws the coin sum; the plain collect button and either outcome of the video then
 * lead to PayOut, which after a delay moves on to the standings, the rate prompt or the main
 * scene. Replay loads the main scene directly, without a payout of its own. The steps share
 * _coins: the count-up overwrites it and PayOut pays whatever it holds, so the payout has to
 * follow the count-up.
 */
#include "menus/ingame/EndGameMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/boot/BaseGameConfig.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/services/ads/ServiceAds.h"
#include "framework/sound/SoundsController.h"
#include "menus/rate/RateGameController.h"
#include "framework/tween/TweenCoroutine.h"
#include "menus/ingame/EndGameScores.h"
#include "menus/ingame/PodiumFigures.h"
#include "menus/standings/StandingsMenu.h"
#include "menus/resources/CoinsMenu.h"
#include "party/MatchStart.h"
#include "party/MatchServices.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"
#include "party/tournament/TournamentController.h"

using org::quorvel::framework::GameConfig;
using org::quorvel::framework::services::ServiceAds;
using org::quorvel::framework::utils::TweenCoroutine;

void EndGameMenu::InitLinkMenus() { AddedLinkMenu<CoinsMenu>(); }

void EndGameMenu::Start() {
    AddedListenerToButton(_replayBtn, [this] { ClickReplay(); });
    AddedListenerToButton(_collectXBtn, [this] { ClickCollect(); });
    AddedListenerToButton(_menuBtn, [this] { ClickMenu(); });
    // OnDestroy removes this by the same pair of object and method; left in place, the service
    // would call into a destroyed menu.
    ServiceAds::Instance().OnRefreshVideoReward.Add({this, &EndGameMenu::OnRefreshVideoReward});
    // Sets the starting state, as a video that is ready beforehand need not raise the event.
    SetCollectEnabled(ServiceAds::Instance().IsAnyRewardAvailable());
}

void EndGameMenu::OnDestroy() {
    ServiceAds::Instance().OnRefreshVideoReward.Remove({this, &EndGameMenu::OnRefreshVideoReward});
    BaseMenu::OnDestroy();
}

// Both arguments are ignored: one source running dry must not grey the button while another still
// has a video, so the overall state is asked again.
void EndGameMenu::OnRefreshVideoReward(std::string_view, bool) {
    SetCollectEnabled(ServiceAds::Instance().IsAnyRewardAvailable());
}

void EndGameMenu::SetCollectEnabled(bool value) {
    if (!_collectXBtn) return;
    _collectXBtn->setInteractable(value);
    auto* group = _collectXBtn->GetComponent<engine::ui::CanvasGroup>();
    // Added on the first call and found again later; its alpha dims the button together with its
    // label.
    if (!group) group = _collectXBtn->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    group->alpha = value ? 1.0f : 0.5f;
}

// Without players or mini-game data it returns before placing anyone, and the reward stays 0.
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
    // Without places (or with a wrong count) every player has a place of its own.
    const auto* places = MenuValue<std::vector<int>>(data, "Places");
    // Places {1, 1, 3} put the first two players on steps of place 1 and the third on place 3. A
    // list of another length is dropped as a whole, and the three stand as 1, 2, 3.
    const bool shared = places && places->size() == players->size();
    for (std::size_t i = 0; i < players->size() && i < _placesSpawners.size(); ++i) {
        const Player* player = (*players)[i];
        // A skipped entry still uses up its index, so the players after it keep their own steps.
        if (!player || !_placesSpawners[i]) continue;
        const int place = shared ? (*places)[i] : static_cast<int>(i) + 1;
        // Done before the figure is placed, because changing a step's height can move the spot the
        // figure stands on.
        if (_showStepAsPlace) _showStepAsPlace(static_cast<int>(i), place);
        if (Player* body = PlaceBody(*player, static_cast<int>(i), place)) _bodies.push_back(body);
    }
    // Coins are drawn only when at least one figure stands.
    if (!_bodies.empty()) {
        _coins = engine::Random::Range(GameConfig::CoinsRewardMin, GameConfig::CoinsRewardMax);
        SetCoinsText();
    }
}

// The choice of animation goes by place and not by index, so everyone sharing first place gets the
// winner's.
Player* EndGameMenu::PlaceBody(const Player& player, int index, int place) {
    return ingame::PlacePodiumFigure(player.Data(), _placesSpawners[index], place,
                                     place == 1 ? _winRuntimeAnimatorController : _loseRuntimeAnimatorController,
                                     _playerNameTMPPrefab, _podiumCamera);
}

void EndGameMenu::SetCoinsText() {
    if (_coinsText) _coinsText->setText(std::to_string(_coins));
}

void EndGameMenu::ShowStart() {
    // Repeated here because SetData may have returned before raising the stage.
    if (_podium) _podium->SetActive(true);
    // In a tournament the game is scored already: playing it again is not on offer here.
    if (_replayBtn) _replayBtn->gameObject()->SetActive(!TournamentController::Instance().IsRunning());
    org::quorvel::framework::services::SoundsController::Play(org::quorvel::framework::services::SoundId::WIN);
    ServiceAds::Instance().ShowBanner();
}

void EndGameMenu::ShowComplete() { ServiceAds::Instance().TryShowInterstitial("endGame", ""); }

void EndGameMenu::HideComplete() {
    // Waits for the end of hiding, so the stage stays in the picture while the screen is still
    // going away.
    if (_podium) _podium->SetActive(false);
}

// Takes both ways to collect off the screen, so that a choice cannot be changed while a video or
// the delay runs.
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
    // The video can end after this menu is gone, so the callbacks hold a checked reference instead
    // of a bare pointer.
    engine::Ref<EndGameMenu> self(this);
    ServiceAds::Instance().ShowAnyVideoRewarded(
        "endGame",
        [self] {
            if (!self) return;
            EndGameMenu* m = self.get();
            // Counts from the drawn sum to its multiple: 20 coins with a multiplier of 3 run up to
            // 60. Each step stores a whole number in _coins, and PayOut waits for the final
            // callback, since paying midway would credit a partial sum.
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
            // Without a finished video the sum is still the one first drawn, and the players get
            // that.
            if (self) self->PayOut();
        });
}

void EndGameMenu::ClickReplay() { LoadMain(); }

void EndGameMenu::PayOut() {
    // Both ways to collect end here; an ad network answering twice must not pay twice.
    if (_paid) return;
    // Set before the resources change, so a second call finds the reward already taken.
    _paid = true;
    UserDataController::Instance().ChangeResource(Constants::RES_COIN, _coins, _coinsText ? _coinsText->transform() : nullptr);
    UserDataController::Instance().ChangeResource(Constants::RES_XP, MATCH_XP);
    // A collected reward is the rate prompt's occasion, once per match; when the prompt comes up it
    // takes the players home itself.
    Invoke("LoadMain", LOAD_MAIN_DELAY, [this] {
        // A tournament goes on to its standings; the rate prompt waits for a plain match.
        if (TournamentController::Instance().IsRunning()) {
            if (auto* c = MenusController::Instance()) c->Show<StandingsMenu>();
            return;
        }
        if (!RateGameController::Instance().CheckAfterWin()) LoadMain();
    });
}

void EndGameMenu::LoadMain() {
    // The loader is a hook that has to be set beforehand; without it the screen stays up and only
    // the log tells.
    if (MatchServices::LoadScene) MatchServices::LoadScene(MAIN_SCENE_NAME);
    else Log::E("EndGameMenu.LoadMain", "no scene loader");
}
