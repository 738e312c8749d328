#pragma once
// Owns the player record: every change is saved to "User.dat" before listeners hear of it.
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/Callback.h"
#include "framework/core/Singleton.h"
#include "framework/progress/UserData.h"

namespace engine {
class Sprite;
class Transform;
}
// Catalogues owned by the match core; this header needs only their names.
class MiniGamesData;
class PlayersData;
class PlayerData;
class ResourcesConfigData;

class UserDataController : public org::quorvel::framework::LazySingleton<UserDataController> {
public:
    static constexpr std::string_view FILENAME = "User.dat";

    // (resource identifier, new value, where a reward came from or null)
    engine::Event<std::string_view, int, engine::Transform*> OnUserUpdate;

    // Loads "User.dat" (a fresh record when absent or unreadable) and links it to the catalogue.
    void Init(const ::MiniGamesData* miniGamesData, const ::PlayersData* playersData, const ResourcesConfigData* config);

    int GetResourceValue(std::string_view id);
    void SetResource(std::string_view id, int value, bool needSave = true);
    void SetResource(std::string_view id, bool value) { SetResource(id, value ? 1 : 0, true); }
    void ChangeResource(std::string_view id, int delta, engine::Transform* fromTransform = nullptr);
    void DeleteResource(std::string_view id);
    std::shared_ptr<engine::Sprite> GetResourceSprite(std::string_view id);

    // The seat's entry of the players' catalogue, or null. A template so that this header needs
    // only the catalogue's name: PlayersData has `Players` (values or pointers) with `PlayerId`.
    template <class TPlayers = ::PlayersData>
    const ::PlayerData* GetPlayerData(std::string_view playerId) const {
        const auto* players = static_cast<const TPlayers*>(_playersData);
        if (!players) return nullptr;
        for (const auto& entry : players->Players) {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(entry)>> ||
                          requires { entry.get(); }) {
                if (entry && entry->PlayerId == playerId) return &*entry;
            } else {
                if (entry.PlayerId == playerId) return &entry;
            }
        }
        return nullptr;
    }

    int GetXpForLevel(int level) const { return 30; }
    bool IsUseBots();
    bool SinglePlayerGame();
    const ::PlayersData* PlayersData() const { return _playersData; }
    const ::MiniGamesData* MiniGamesData() const { return _miniGamesData; }

    // The record itself, for tools and tests; screens go through the operations above.
    UserData& GetUserData();
    bool IsInitialized() const { return _initialized; }

private:
    friend class org::quorvel::framework::LazySingleton<UserDataController>;
    UserDataController() = default;
    void Save();

    std::unique_ptr<UserData> _userData;
    const ::MiniGamesData* _miniGamesData = nullptr;
    const ::PlayersData* _playersData = nullptr;
    bool _initialized = false;
};
