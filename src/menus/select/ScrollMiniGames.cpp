/*
 * Filters the catalogue by player mode and fills the list in the order that BaseScrollView needs.
 */
#include "menus/select/ScrollMiniGames.h"

#include "framework/progress/UserDataController.h"
#include "menus/select/MiniGameCell.h"
#include "party/data/MiniGameData.h"

void ScrollMiniGames::Start() {
    auto& user = UserDataController::Instance();
    const bool single = user.SinglePlayerGame();
    _games.clear();
    if (const MiniGamesData* catalogue = user.MiniGamesData()) {
        // The list keeps pointers into the catalogue's own records, so those have to stay in place
        // while it is used.
        for (const MiniGameData& game : catalogue->MiniGames)
            if ((single && game.ForPlayer1) || (!single && game.ForPlayer234)) _games.push_back(&game);
    }
    Clear();
    for (const MiniGameData* game : _games) {
        _cells.push_back(std::make_unique<MiniGameCellData>(game));
    }
    RefreshCells();
    CheckCellsVisible();
}
