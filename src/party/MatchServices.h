#pragma once
// What a match needs from the layers around it: scene loading with its parameter tables, the
// scene's parameters component, and the in-game menus. Start-up (or a test) installs them; an
// absent one is logged and skipped.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "party/MatchResult.h"

namespace engine {
class GameObject;
}
class Player;
class MiniGameData;

class MatchServices {
public:
    // A scene request's parameters, by key ("MiniGameData", "Players"...).
    using Table = std::map<std::string, std::any>;
    using DataHandler = std::function<void(const Table*)>;
    // Subscribes handler to the scene-parameters component on go; returns the unsubscription, or
    // an empty function when go has no such component.
    using SubscribeParams = std::function<std::function<void()>(engine::GameObject* go, DataHandler handler)>;

    static inline SubscribeParams SubscribeSceneParams;
    static inline std::function<void(const std::string& scene1, const std::string& scene2, const Table& table)> LoadScenes;
    static inline std::function<void(const std::string& scene)> LoadScene;
    // The results screen with {"Players": std::vector<Player*> in place order, "Places": std::vector<int>
    // (each one's place, equal where shared), "MiniGameData": MiniGameData}.
    static inline std::function<void(const Table& table)> ShowEndGameMenu;
    static inline std::function<void()> ShowPauseMenu;
    // Told once per match when it ends; absent unless someone watches.
    static inline std::function<void(const MatchResult& result)> ReportMatchEnd;

    // The record in a table under "MiniGameData" (held as a MiniGameData or a pointer to one), or null.
    static const MiniGameData* MiniGameDataFrom(const Table* table);
};
