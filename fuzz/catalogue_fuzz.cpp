// The mini-game and seat catalogues: any text is read into records or refused with a logged
// error; nothing throws and every record read stays within its types' ranges.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "party/data/MiniGameData.h"
#include "party/data/PlayersData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MiniGamesData games = MiniGamesData::FromJson(text);
    for (const MiniGameData& g : games.MiniGames) (void)games.Find(g.Name);
    PlayersData seats = PlayersData::FromJson(text);
    (void)seats;
    return 0;
}
