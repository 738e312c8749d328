#pragma once
// A seat's body in a match: the root component of the body template. The figure (Ragdoll) comes
// from the seat's skin, created inside the body by Init.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/math/Color.h"

namespace engine {
class AnimatorController;
class Renderer;
}  // namespace engine

class PlayerData;
class GameplayPlayerData;
class Ragdoll;

// The body's coloured marker on the ground.
class PlayerGroundView : public engine::Component {
public:
    engine::Renderer* _sprite = nullptr;
    void SetColor(engine::Color color);
    // Shows the child named after the seat's symbol (circle, square...) and hides the others.
    void SetSymbol(const std::string& symbol);
};

// Marks a scene object as belonging to a seat.
class PlayerObj : public engine::Component {
public:
    std::string _playerId;
    const std::string& PlayerId() const { return _playerId; }
};

class Player : public engine::Component {
public:
    // Creates the seat's skin inside the body and returns its root (which carries the Ragdoll).
    // The skins module installs one that reads the seat's chosen coloured skin and recolours it;
    // without it every seat gets the default figure as authored.
    using SkinFactory = std::function<engine::GameObject*(Player& player, const PlayerData& data)>;
    static void SetSkinFactory(SkinFactory factory);
    static const SkinFactory& GetSkinFactory();
    // The figure a seat gets when the factory is absent or makes none. The authored one comes
    // from the shared content (content::party::InstallBodies) at start-up.
    static void SetDefaultFigure(engine::Prefab figure);

    // Authored.
    PlayerGroundView* _playerGroundView = nullptr;

    void Init(const PlayerData* data, std::shared_ptr<engine::AnimatorController> animatorController);
    void SetGameplayData(std::shared_ptr<GameplayPlayerData> record) { _gameplayData = std::move(record); }
    void Dead(engine::Transform* fromTr);
    void Finish() { OnFinished.Invoke(); }
    void RemovePhysics();
    void AddedInHand(engine::Transform* tr);

    const PlayerData* Data() const { return _data; }
    GameplayPlayerData* GameplayData() const { return _gameplayData.get(); }
    const std::shared_ptr<GameplayPlayerData>& GameplayDataShared() const { return _gameplayData; }
    Ragdoll* GetRagdoll() const { return _ragdoll; }
    bool IsDead() const { return _isDead; }

    engine::Event<Player*> OnDead;
    engine::Event<> OnFinished;

    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    Ragdoll* _ragdoll = nullptr;
    const PlayerData* _data = nullptr;
    std::shared_ptr<GameplayPlayerData> _gameplayData;
    bool _isDead = false;
};
