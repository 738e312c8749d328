/*
 * Looks up the seat's data once at start and copies its colour to the image; an unknown id is
 * logged and leaves the colour as it was.
 */
#include "menus/skins/PlayerBorder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "framework/log/Log.h"
#include "framework/progress/UserDataController.h"
#include "party/data/PlayersData.h"

void PlayerBorder::Start() {
    const PlayerData* seat = UserDataController::Instance().GetPlayerData(_playerId);
    if (!seat) {
        Log::E("PlayerBorder.Start", "not find playerData for id = " + _playerId);
        return;
    }
    if (auto* image = GetComponent<engine::ui::Image>()) image->setColor(seat->Color);
}
