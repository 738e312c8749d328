/*
 * Runs one match from setup to report. Awake subscribes to the scene parameters, whose arrival
 * leads through OnSetData to Init, which copies the game data, creates the EndGameChecker and
 * spawns the players. Screen controls register separately, so both Init and RegistrControl end in
 * FinishInit, which binds controls to players once both sides are there. StartGame starts the
 * checker, and its OnEndGame event brings control back to EndGame for the menu and the report.
 * Subclasses join in through InitPlayer and CreateAutoplayBrain.
 */
#include "party/BaseMiniGame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/analytics/TrackersController.h"
#include "framework/log/Log.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/tween/TweenCoroutine.h"
#include "party/EndGameChecker.h"
#include "party/GameplayPlayerData.h"
#include "party/MatchStart.h"
#include "party/Player.h"
#include "party/PlayersSpawner.h"
#include "party/controls/Autoplay.h"
#include "party/controls/AutoplayBrain.h"
#include "party/controls/BaseUserControl.h"
#include "party/controls/UserControl.h"
#include "party/data/PlayersData.h"
#include "party/tournament/TournamentController.h"

using namespace engine;
using org::quorvel::framework::utils::TweenCoroutine;

// The entry may hold the data itself or a pointer to it. any_cast matches the exact type, so each
// form is tried in turn. For a held value the result points into the table and is valid just as
// long as that entry; Init therefore copies it.
const MiniGameData* MatchServices::MiniGameDataFrom(const Table* table) {
    if (!table) return nullptr;
    auto it = table->find("MiniGameData");
    if (it == table->end()) return nullptr;
    if (const auto* v = std::any_cast<MiniGameData>(&it->second)) return v;
    if (const auto* p = std::any_cast<const MiniGameData*>(&it->second)) return *p;
    if (const auto* p = std::any_cast<MiniGameData*>(&it->second)) return *p;
    return nullptr;
}

BaseMiniGame::BaseMiniGame() = default;
BaseMiniGame::~BaseMiniGame() = default;

bool BaseMiniGame::IsStart() const { return _endGameChecker && _endGameChecker->IsStartGame(); }

void BaseMiniGame::Awake() {
    _instance = this;
    // A function-local static runs its initialiser once, so later matches don't register the
    // source again. The lambda asks for the current instance at each call and so doesn't hold on
    // to a destroyed game.
    static const bool nameSourceSet = [] {
        TrackersController::SetMiniGameNameSource([]() -> std::string {
            const BaseMiniGame* g = BaseMiniGame::Instance();
            return g && g->GetMiniGameData() ? g->GetMiniGameData()->Name : std::string();
        });
        return true;
    }();
    (void)nameSourceSet;

    _playersSpawner = GetComponentInChildren<PlayersSpawner>(true);
    if (MatchServices::SubscribeSceneParams)
        _unsubscribeParams = MatchServices::SubscribeSceneParams(gameObject(), [this](const MatchServices::Table* t) { OnSetData(t); });
    if (!_unsubscribeParams) Log::E("BaseMiniGame.Awake", "sceneParams is null");
    // Leads back to the main scene if no match data has started Init by then, as when the scene is
    // opened by itself.
    Invoke("TestGuard", TEST_GUARD_SECONDS, [this] { TestGuard(); });
}

void BaseMiniGame::OnDestroy() {
    // The removal names the same object and method as the Add in Init, which is how the handler is
    // found.
    if (_endGameChecker) _endGameChecker->OnEndGame.Remove(engine::Action(this, &BaseMiniGame::EndGame));
    if (_unsubscribeParams) _unsubscribeParams();
    _unsubscribeParams = nullptr;
    // A newer game may have taken the slot in its Awake already, so it is cleared just when it
    // still points here.
    if (_instance == this) _instance = nullptr;
}

void BaseMiniGame::TestGuard() {
    if (_isStartInit) return;
    if (MatchServices::LoadScene) MatchServices::LoadScene(MAIN_SCENE_NAME);
    else Log::E("BaseMiniGame.TestGuard", "no scene loader");
}

void BaseMiniGame::OnSetData(const MatchServices::Table* table) {
    if (!table || table->find("MiniGameData") == table->end()) {
        Log::E("BaseMiniGame.OnSetData", "hashtable is null or missing key MiniGameData");
        return;
    }
    Init(*table);
}

void BaseMiniGame::Init(const MatchServices::Table& table) {
    if (_isStartInit) return;
    // Set before the work starts, so a second delivery of parameters can't spawn the players
    // twice. It stays set even when the data is missing.
    _isStartInit = true;
    auto& user = UserDataController::Instance();
    const int savedCount = user.GetResourceValue(Constants::RES_USERS_COUNT);
    // A saved count outside the range is logged and the match goes on with the nearest allowed
    // one: -1 becomes 0.
    const int usersCount = std::clamp(savedCount, 0, Constants::MAX_PLAYERS_COUNT);
    if (usersCount != savedCount)
        Log::E("BaseMiniGame.Init", "usersCount = " + std::to_string(savedCount) + " is out of range, playing with " +
                                        std::to_string(usersCount));
    const bool useBots = user.IsUseBots();

    const MiniGameData* data = MatchServices::MiniGameDataFrom(&table);
    if (!data) {
        Log::E("BaseMiniGame.Init", "MiniGameData is null or not key MiniGameData");
    } else {
        _miniGameData = *data;
        _endGameChecker = std::make_unique<EndGameChecker>(*_miniGameData);
        // Subscribed before the players are spawned, so the handler is in place from the start.
        _endGameChecker->OnEndGame.Add(engine::Action(this, &BaseMiniGame::EndGame));
        // Bots fill every seat the humans leave empty; in a one-player game the computer plays them.
        _humanSeats = useBots && user.SinglePlayerGame() ? usersCount : Constants::MAX_PLAYERS_COUNT;
        // With bots on, every seat up to the maximum is spawned and _humanSeats marks where the
        // computer's begin: one human in a one-player game gives 1, so index 0 is the human's and
        // index 1 onward the computer's.
        SpawnPlayers(useBots ? Constants::MAX_PLAYERS_COUNT : usersCount);
    }
    // Covers the case where the controls registered before the data came.
    FinishInit();
}

bool BaseMiniGame::IsComputerSeat(std::string_view playerId) const {
    const PlayersData* players = UserDataController::Instance().PlayersData();
    if (!players) return false;
    // The seat is decided by position in the players list, the same order SpawnPlayers uses. An
    // unknown id counts as not a computer seat.
    for (int i = 0; i < static_cast<int>(players->Players.size()); ++i)
        if (players->Players[static_cast<std::size_t>(i)].PlayerId == playerId) return i >= _humanSeats;
    return false;
}

void BaseMiniGame::SpawnPlayers(int count) {
    if (count <= 0) return;
    const PlayersData* players = UserDataController::Instance().PlayersData();
    if (!players) {
        Log::E("BaseMiniGame.SpawnPlayers", "PlayersData is null");
        return;
    }
    if (!players->PlayerPrefab) {
        Log::E("BaseMiniGame.SpawnPlayers", "PlayerPrefab is null");
        return;
    }
    if (!_playersSpawner) {
        Log::E("BaseMiniGame.SpawnPlayers", "PlayersSpawner is null");
        return;
    }
    const auto& points = _playersSpawner->Spawners();
    for (int i = 0; i < count; ++i) {
        // Seat i needs both a player record and a spawn point. The first gap stops the loop:
        // players already made stay in the match and later seats remain empty.
        if (i >= static_cast<int>(players->Players.size()) || i >= static_cast<int>(points.size()) || !points[i]) {
            Log::E("BaseMiniGame.SpawnPlayers", "no seat or spawn point for player " + std::to_string(i + 1));
            return;
        }
        GameObject* go = players->PlayerPrefab.Instantiate(points[i]->position(), Quaternion::identity(),
                                                           _playersSpawner->transform());
        Player* player = go ? go->GetComponent<Player>() : nullptr;
        if (!player) {
            Log::E("BaseMiniGame.SpawnPlayers", "PlayerPrefab without Player");
            return;
        }
        go->setName("Player_" + std::to_string(i + 1));
        // The order matters: the player gets its data first, InitPlayer can then add the game's
        // own components, and the checker receives a finished figure.
        player->Init(&players->Players[i], _playerAnimator);
        InitPlayer(player);
        _endGameChecker->AddedPlayer(player);
    }
}

void BaseMiniGame::RegistrControl(UserControl* control) {
    if (!control) return;
    _controls.push_back(control);
    FinishInit();
}

void BaseMiniGame::UnregistrControl(UserControl* control) {
    std::erase(_controls, control);
}

void BaseMiniGame::FinishInit() {
    // Waits for four registered controls, whatever the number of players, and for the match data.
    // Whichever side arrives last completes the setup, and the flag makes it happen once.
    if (_isFinishInit || _controls.size() < 4 || !_miniGameData || !_endGameChecker) return;
    _isFinishInit = true;
    for (UserControl* control : _controls) {
        if (!Object::IsValid(control)) continue;  // destroyed this frame, not yet gone
        Player* player = _endGameChecker->GetPlayer(control->PlayerId());
        if (!player) {
            // Hides the control of a seat nobody plays, for example the third and fourth when two
            // players were spawned.
            control->gameObject()->SetActive(false);
            continue;
        }
        // The figure's logic is attached before the control is initialised with its type and the
        // player's data.
        if (auto* logic = player->GetComponent<BaseUserControl>()) logic->SetControl(control, this);
        control->Init(_miniGameData->ControlType, player->GameplayDataShared(), *_miniGameData);
    }
}

std::unique_ptr<AutoplayBrain> BaseMiniGame::CreateAutoplayBrain(const std::string& playerId) {
    // Looks the brain up by game name; a name without an entry, or an entry with an empty
    // function, yields null. Games whose brains need their own pieces override this.
    const auto it = Autoplay::brains.find(_miniGameData ? _miniGameData->Name : std::string());
    return it != Autoplay::brains.end() && it->second ? it->second(*this, playerId) : nullptr;
}

Player* BaseMiniGame::GetPlayer(std::string_view id) const {
    return _endGameChecker ? _endGameChecker->GetPlayer(id) : nullptr;
}

void BaseMiniGame::StartGame() {
    if (!_endGameChecker) {
        Log::E("BaseMiniGame.StartGame", "no match set up");
        return;
    }
    // A repeated start is refused, which also keeps _startGameTime at the real beginning.
    if (_endGameChecker->IsStartGame()) {
        Log::E("BaseMiniGame.StartGame", "the match has started already");
        return;
    }
    _startGameTime = Time::time();
    _endGameChecker->StartGame();
    TrackersController::StartMiniGame();
}

void BaseMiniGame::EndGame() {
    MatchServices::Table table;
    table["Players"] = _endGameChecker ? _endGameChecker->FinishedPlayers() : std::vector<Player*>{};
    // Places come from the checker alongside the finished players; without a checker both lists
    // are empty.
    table["Places"] = _endGameChecker ? _endGameChecker->Places() : std::vector<int>{};
    if (_miniGameData) table["MiniGameData"] = *_miniGameData;
    if (MatchServices::ShowEndGameMenu) MatchServices::ShowEndGameMenu(table);
    else Log::E("BaseMiniGame.EndGame", "no end-game menu");
    TrackersController::EndMiniGame();
    ReportMatchEnd();
}

void BaseMiniGame::ReportMatchEnd() {
    if (_isEndReported) return;  // subclasses may reach the base end more than once
    _isEndReported = true;
    MatchResult result;
    if (_miniGameData) result.game = _miniGameData->Name;
    if (_endGameChecker) {
        for (const Player* p : _endGameChecker->FinishedPlayers()) {
            // A missing player still adds an empty id and a score of 0, so places and scores stay
            // aligned index by index.
            result.places.push_back(p && p->Data() ? p->Data()->PlayerId : std::string());
            result.scores.push_back(p && p->GameplayData() ? p->GameplayData()->Score : 0);
        }
        result.ranks = _endGameChecker->Places();
    }
    // A negative start time means the match never started and gives 0; a start at 12 and an end at
    // 40.5 give 28.5.
    result.seconds = _startGameTime >= 0.0f ? Time::time() - _startGameTime : 0.0f;
    if (MatchServices::ReportMatchEnd) MatchServices::ReportMatchEnd(result);
    // After the watchers, so a match's own line comes before the tournament's.
    TournamentController::Instance().MatchEnded(result);
}

void BaseMiniGame::TweenTimeScale(float to) {
    // A new pause or resume takes over from a tween still running.
    if (_timeScaleTween) StopCoroutine(_timeScaleTween);
    // Starts from the current scale, so a resume pressed halfway through a pause, at 0.4 say,
    // climbs from 0.4 to 1 without a jump.
    _timeScaleTween = StartCoroutine(TweenCoroutine::ToValue([](float v) { Time::setTimeScale(v); }, Time::timeScale(), to,
                                                             PAUSE_TWEEN_SECONDS, 0.0f, 0.0f, {}, true));
}

void BaseMiniGame::Pause() {
    TweenTimeScale(0.0f);
    if (MatchServices::ShowPauseMenu) MatchServices::ShowPauseMenu();
}

void BaseMiniGame::Unpause() { TweenTimeScale(1.0f); }

void BaseMiniGame::Replay() {
    if (!_miniGameData) {
        Log::E("BaseMiniGame.Replay", "no MiniGameData");
        return;
    }
    // The match restarts by loading its scene, so a record without a scene name is refused here.
    if (_miniGameData->SceneName.empty()) {
        Log::E("Fail replay game = " + _miniGameData->Name + " - not scene name");
        return;
    }
    StartMatch(*_miniGameData, UserDataController::Instance().GetResourceValue(Constants::RES_USERS_COUNT));
}

void BaseMiniGame::TestGameEnd() {
    if (!_endGameChecker) return;
    // Finishes the seats by their fixed ids, in this order.
    for (const char* id : {"player1", "player2", "player3", "player4"}) _endGameChecker->PlayerToFinished(id, 1);
}
