#pragma once
// Knife throw: everyone stands around the spinning target and throws knives at it. A knife that
// sticks scores a point; one that strikes a knife already in the target costs a life; a player
// out of lives is finished.
#include <vector>

#include "engine/core/Prefab.h"
#include "party/BaseMiniGame.h"

namespace MiniGame::KnifesHit {

class KnifeUserControl;

class KnifesHitMiniGame : public BaseMiniGame {
public:
    // Authored: the knife cloned into each player's hand.
    engine::Prefab _knifePrefab;

    static constexpr float PLAYER_SCALE = 2.0f;

    // Out of line, so that makers of the scene need not see the rule engine.
    KnifesHitMiniGame();
    ~KnifesHitMiniGame() override;

    void InitPlayer(Player* player) override;
    void OnKnifeSuccess(Player* player, bool success);
    void OnDestroy() override;

private:
    // Every player's control logic, to unsubscribe from those still there at the end.
    std::vector<engine::Ref<KnifeUserControl>> _knifeControls;
};

}  // namespace MiniGame::KnifesHit
