/*
 * Keeps the chosen number of stars and passes the answer to RateGameController. Start wires the
 * stars and buttons; a star tap returns through SetCountStars, and the three buttons end in
 * LoadMain. ShowStart enables again what LoadMain disabled.
 */
#include "menus/rate/RateGameMenu.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "framework/log/Log.h"
#include "menus/rate/ButtonStar.h"
#include "menus/rate/RateGameController.h"
#include "party/MatchServices.h"

void RateGameMenu::Start() {
    for (std::size_t i = 0; i < _starsBtns.size(); ++i) {
        if (_starsBtns[i]) _starsBtns[i]->Init(static_cast<int>(i) + 1, [this](int n) { SetCountStars(n); });
    }
    auto later = [this] {
        RateGameController::Instance().Later();
        LoadMain();
    };
    AddedListenerToButton(_closeBtn, later);
    AddedListenerToButton(_laterBtn, later);
    AddedListenerToButton(_rateBtn, [this] {
        // Read at the tap, not when wired. With no star chosen it is still 0, which Rate handles
        // as a low rating.
        RateGameController::Instance().Rate(_countStart);
        LoadMain();
    });
    SetCountStars(_countStart);
}

void RateGameMenu::ShowStart() {
    for (auto* b : {_closeBtn, _laterBtn, _rateBtn})
        if (b) b->setInteractable(true);
    // Without a store page there is nothing to rate on.
    if (_rateBtn) _rateBtn->gameObject()->SetActive(!RateGameController::Instance().appUrl().empty());
}

// The 1-based value meets 0-based indexes: 3 fills stars 0, 1 and 2, and 0 empties the row.
void RateGameMenu::SetCountStars(int value) {
    _countStart = value;
    for (std::size_t i = 0; i < _starsBtns.size(); ++i)
        if (_starsBtns[i]) _starsBtns[i]->SetActive(static_cast<int>(i) < value);
}

void RateGameMenu::LoadMain() {
    // Once: the buttons go quiet while the main menu loads.
    for (auto* b : {_closeBtn, _laterBtn, _rateBtn})
        if (b) b->setInteractable(false);
    if (MatchServices::LoadScene) MatchServices::LoadScene("Main");
    else Log::E("RateGameMenu.LoadMain", "no scene loader");
}
