/*
 * Runs the memory match in two phases and turns each player's choices into score and finishing
 * order. StartGame draws the sample and shows it, and a delayed Hide3DModels swaps it for the
 * white seat figures and starts the controls. Each control reports back through OnEndControl,
 * which scores it and may finish players. The timer and a deciding perfect finish score everyone
 * early through the same Score, whose _scored list prevents double counting and also supplies the
 * final order. Slot index k means the same slot in _colors, _sample and a control's choices.
 */
#include "minigames/remember/RememberMiniGame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "framework/extensions/ListExtensions.h"
#include "framework/log/Log.h"
#include "minigames/remember/RememberAutoplay.h"
#include "minigames/remember/RememberUserControl.h"
#include "party/EndGameChecker.h"
#include "party/GameplayPlayerData.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"
#include "skins/SkinView.h"

using namespace engine;
using org::quorvel::framework::extensions::ListExtensions;

namespace MiniGame::Remember {

RememberMiniGame::RememberMiniGame() = default;
RememberMiniGame::~RememberMiniGame() = default;

void RememberMiniGame::Init(const MatchServices::Table& table) {
    // A second pass would subscribe the timer callback again.
    if (_isStartInit) return;
    // A slot without candidates cannot be shown or matched: left out of this game.
    std::erase_if(_colors, [](const SkinColorsData& slot) {
        if (!slot.Colors.empty()) return false;
        Log::E("RememberMiniGame.Init", "colour slot '" + slot.Name + "' has no candidate colours");
        return true;
    });
    BaseMiniGame::Init(table);
    if (_endGameChecker) _endGameChecker->OnRefreshTimer.Add(Callback<void(int)>(this, &RememberMiniGame::OnRefreshTimer));
    SetEnabledObjects(_templateObjects, false, false);
    SetEnabledObjects(_usersObjects, false);
}

// The control receives its own copy of _colors, so empty slots must be removed before this runs;
// otherwise its slot indices would not line up with _sample.
void RememberMiniGame::InitPlayer(Player* player) {
    if (!player || !player->Data()) return;
    auto* control = player->gameObject()->AddComponent<RememberUserControl>();
    _usersControls.emplace_back(control);
    ++_leftControls;
    for (GameObject* model : _usersObjects) {
        const auto* seat = model ? model->GetComponent<PlayerObj>() : nullptr;
        // The seat figure is paired with the player by id, not by position in the list. The
        // callback can hold a plain pointer because the control itself owns the callback.
        if (seat && seat->PlayerId() == player->Data()->PlayerId)
            control->Init(model, _colors, [this, control] { OnEndControl(control); });
    }
}

void RememberMiniGame::StartGame() {
    BaseMiniGame::StartGame();
    _sample = GetRandomColors();
    // Coloured while still hidden, so the figures grow in with the sample already on them.
    SetColors(_templateObjects, _sample);
    SetEnabledObjects(_templateObjects, true);
    Invoke("Hide3DModels", SHOW_SECONDS, [this] { Hide3DModels(); });
}

void RememberMiniGame::Hide3DModels() {
    SetEnabledObjects(_templateObjects, false);
    SetEnabledObjects(_usersObjects, true);
    // White has to come before Run, which puts the first candidate on the first slot at once; the
    // other way round, white would cover it.
    SetColors(_usersObjects, GetWhiteColors());
    for (const auto& ref : _usersControls)
        if (RememberUserControl* c = ref.get()) c->Run();
}

void RememberMiniGame::SetEnabledObjects(const std::vector<GameObject*>& objects, bool enabled, bool withAnimation) {
    for (GameObject* go : objects) {
        if (!go) continue;
        Transform* tr = go->transform();
        // A shrink still running would go on scaling the object and switch it off at its end, even
        // if it has just been shown again.
        tween::Kill(tr);
        if (!withAnimation) {
            go->SetActive(enabled);
            tr->setLocalScale(Vector3::one());
        } else if (enabled) {
            go->SetActive(true);
            tr->setLocalScale(Vector3::zero());
            tween::Scale(tr, Vector3::one(), MODEL_TWEEN_SECONDS);
        } else {
            tr->setLocalScale(Vector3::one());
            // Switched off only when the shrink is over, or it would vanish at full size.
            tween::Scale(tr, Vector3::zero(), MODEL_TWEEN_SECONDS).OnComplete([go] { go->SetActive(false); });
        }
    }
}

void RememberMiniGame::SetColors(const std::vector<GameObject*>& objects, const std::vector<ColorSkinData>& colors) {
    for (GameObject* go : objects)
        if (SkinView* view = go ? go->GetComponentInChildren<SkinView>(true) : nullptr) view->ChangeColors(colors);
}

std::vector<ColorSkinData> RememberMiniGame::GetRandomColors() const {
    std::vector<ColorSkinData> out;
    for (const SkinColorsData& slot : _colors) out.push_back({slot.Name, ListExtensions::GetRandom(slot.Colors)});
    return out;
}

std::vector<ColorSkinData> RememberMiniGame::GetWhiteColors() const {
    std::vector<ColorSkinData> out;
    for (const SkinColorsData& slot : _colors) out.push_back({slot.Name, Color(1, 1, 1, 1)});
    return out;
}

// Compares colours rather than indices, over the slots all three lists have. A player who has kept
// 3 of 5 slots can therefore match 3 at most, and before the start the result is 0.
int RememberMiniGame::Matches(const RememberUserControl& control) const {
    int matches = 0;
    const auto& chosen = control.Chosen();
    for (std::size_t k = 0; k < chosen.size() && k < _colors.size() && k < _sample.size(); ++k) {
        const int c = chosen[k];
        if (c >= 0 && c < static_cast<int>(_colors[k].Colors.size()) && _colors[k].Colors[static_cast<std::size_t>(c)] == _sample[k].Color)
            ++matches;
    }
    return matches;
}

// Counts a control once, with the slots kept at that moment; slots kept later add nothing. Its
// place in _scored is fixed here too.
void RememberMiniGame::Score(RememberUserControl* control) {
    if (std::find(_scored.begin(), _scored.end(), Ref<RememberUserControl>(control)) != _scored.end()) return;
    _scored.emplace_back(control);
    Player* player = control->GetComponent<Player>();
    if (player && player->GameplayData()) player->GameplayData()->IncScore(Matches(*control));
}

void RememberMiniGame::OnEndControl(RememberUserControl* control) {
    // Counted down before the early return, so the number stays right even when the match is
    // already over.
    --_leftControls;
    if (!control || !_endGameChecker || _endGameChecker->IsEndGame()) return;
    Score(control);
    Player* player = control->GetComponent<Player>();
    // Without slots, 0 matches would equal 0 slots and count as perfect.
    const bool perfect = !_colors.empty() && Matches(*control) == static_cast<int>(_colors.size());
    if (perfect && player && player->Data()) {
        // This finish may end the match: whoever still chooses scores what they kept first.
        if (_endGameChecker->LivedPlayers().size() <= 2) ScoreEveryone();
        _endGameChecker->PlayerToFinished(player->Data()->PlayerId, 1);
    }
    if (_leftControls > 0 || _endGameChecker->IsEndGame()) return;
    // Nobody is still choosing: the rest are finished in the order they ended, and that ends it.
    for (const auto& ref : _scored) {
        RememberUserControl* c = ref.getEvenIfDying();
        Player* p = c ? c->GetComponent<Player>() : nullptr;
        if (p && p->Data()) _endGameChecker->PlayerToFinished(p->Data()->PlayerId, 0);
        // Each finish can end the match, so this is asked again before the next player.
        if (_endGameChecker->IsEndGame()) return;
    }
}

void RememberMiniGame::OnRefreshTimer(int leftSeconds) {
    // Time is up: whoever still chooses scores the slots already kept.
    if (leftSeconds <= 0) ScoreEveryone();
}

// Controls already scored are skipped by Score and keep their earlier place; the rest follow in
// the order they joined.
void RememberMiniGame::ScoreEveryone() {
    for (const auto& ref : _usersControls)
        if (RememberUserControl* c = ref.get()) Score(c);
}

// For an unknown player the brain gets a null control, and its Think then does nothing.
std::unique_ptr<AutoplayBrain> RememberMiniGame::CreateAutoplayBrain(const std::string& playerId) {
    Player* player = GetPlayer(playerId);
    return std::make_unique<RememberAutoplay>(player ? player->GetComponent<RememberUserControl>() : nullptr, this);
}

void RememberMiniGame::OnDestroy() {
    // Undoes the Add in Init, so the timer cannot call into a destroyed game.
    if (_endGameChecker) _endGameChecker->OnRefreshTimer.Remove(Callback<void(int)>(this, &RememberMiniGame::OnRefreshTimer));
    BaseMiniGame::OnDestroy();
}

}  // namespace MiniGame::Remember
