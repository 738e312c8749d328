#pragma once
// A knife-throw match on the shared match harness, with the knife's own look-ups: the target,
// thrown and stuck knives, turning the target between seats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <any>
#include <string>
#include <vector>

#include "minigames/knife/KnifesHitContent.h"
#include "engine/Engine.h"
#include "minigames/knife/Knife.h"
#include "minigames/knife/KnifeUserControl.h"
#include "minigames/knife/KnifesHitMiniGame.h"
#include "minigames/knife/Target.h"
#include "party/EndGameChecker.h"
#include "party/GameplayPlayerData.h"
#include "party/Player.h"
#include "party/controls/UserControl.h"
#include "party/data/MiniGameData.h"
#include "support/MiniGameMatch.h"

namespace knife_test {

using namespace engine;
using MiniGame::KnifesHit::Knife;
using MiniGame::KnifesHit::KnifesHitMiniGame;
using MiniGame::KnifesHit::KnifeUserControl;
using MiniGame::KnifesHit::Target;

struct KnifeMatch : MiniGameMatch {
    KnifesHitMiniGame* game = nullptr;
    Target* target = nullptr;

    // Knife tests were written against this seed; the shared harness seeds 1234.
    void SetUp() override {
        MiniGameMatch::SetUp();
        Random::InitState(7);
    }

    using MiniGameMatch::ShippedRecord;
    static MiniGameData ShippedRecord() { return MiniGameMatch::ShippedRecord("KnifesHit"); }

    // Loads the scene, hands it the record for `players` seats and pairs the blocks.
    void Open(int players, const MiniGameData& record = ShippedRecord()) {
        game = MiniGameMatch::Open<KnifesHitMiniGame>(std::string("KnifesHit"), players, record);
        ASSERT_NE(game, nullptr);
        target = FindTarget();
        ASSERT_NE(target, nullptr);
    }
    void Start() { game->StartGame(); }

    static Target* FindTarget() {
        GameObject* go = GameObject::Find("Target");
        return go ? go->GetComponent<Target>() : nullptr;
    }
    Player* PlayerOf(int seat) const { return Seat(seat); }
    // Knives that left a hand: flying, stuck or falling.
    static std::vector<Knife*> ThrownKnives() {
        std::vector<Knife*> out;
        for (const auto& go : Engine::Get().objects())
            if (auto* k = go->GetComponent<Knife>())
                if (Object::IsValid(k) && !k->GetComponentInParent<Player>()) out.push_back(k);
        return out;
    }
    std::vector<Knife*> StuckKnives() const {
        std::vector<Knife*> out;
        for (Knife* k : ThrownKnives())
            if (k->transform()->parent() == target->transform()) out.push_back(k);
        return out;
    }
    // Holds the target still (its speed changes only blend a number it no longer applies).
    void FreezeTarget() { target->setEnabled(false); }
    // Turns the still target by the turn that carries seat `from`'s spawn onto seat `to`'s: a knife
    // stuck by `from` then sits where `to`'s next knife goes.
    void TurnTargetFromSeatToSeat(int from, int to) {
        const Vector3 a = content::knife::SpawnPoint(from), b = content::knife::SpawnPoint(to);
        const float turn = (std::atan2(b.x, b.z) - std::atan2(a.x, a.z)) * 57.29578f;
        Vector3 e = target->transform()->localEulerAngles();
        e.y += turn;
        target->transform()->setLocalEulerAngles(e);
    }
};

}  // namespace knife_test
