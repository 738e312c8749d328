/*
 * Fills the score column of the results screen, or hides it whole when the mini-game does not list
 * the SCORE element. Lines and players are paired by index, so the order of the vector passed in
 * is the order on screen.
 */
#include "menus/ingame/EndGameScores.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "party/GameplayPlayerData.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"
#include "shared/party/SeatControls.h"

void EndGameScores::Init(const std::vector<Player*>& players, const MiniGameData& miniGameData) {
    if (!miniGameData.ContainsUiElement(GameEndChecker::SCORE)) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    for (std::size_t i = 0; i < _textsScore.size(); ++i) {
        engine::ui::Text* text = _textsScore[i];
        if (!text) continue;
        // With two players and four lines, the lines at index 2 and 3 are switched off; a null
        // player hides its line too.
        const bool shown = i < players.size() && players[i];
        text->gameObject()->SetActive(shown);
        if (!shown) continue;
        const Player* player = players[i];
        if (player->Data()) text->setColor(player->Data()->Color);
        if (i < _textsSymbol.size() && _textsSymbol[i]) {
            _textsSymbol[i]->setText(content::party::SeatSymbolGlyph(player->Data() ? player->Data()->PlayerId : std::string()));
            if (player->Data()) _textsSymbol[i]->setColor(player->Data()->Color);
        }
        const GameplayPlayerData* record = player->GameplayData();
        text->setText(std::to_string(record ? record->Score : 0));
    }
}
