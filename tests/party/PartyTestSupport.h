#pragma once
// Seats, light bodies and a frame clock shared by the match tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/Window.h"
#include "framework/updater/Updater.h"
#include "party/Player.h"
#include "party/Ragdoll.h"
#include "party/data/PlayersData.h"
#include "party/data/SeatColors.h"

namespace party_test {

using namespace engine;

inline PlayersData& Seats() {
    static PlayersData seats = [] {
        PlayersData d;
        const char* symbols[] = {"circle", "square", "triangle", "star"};
        for (int i = 0; i < 4; ++i) {
            PlayerData p;
            p.PlayerId = "player" + std::to_string(i + 1);
            p.Name = "Seat " + std::to_string(i + 1);
            p.Color = SEAT_COLORS[i];
            p.Symbol = symbols[i];
            d.Players.push_back(p);
        }
        return d;
    }();
    return seats;
}

// A body without physics or meshes: a Player with a bare figure.
inline Player* LightPlayer(int seat) {
    GameObject* go = GameObject::Create("Player_" + std::to_string(seat + 1));
    auto* p = go->AddComponent<Player>();
    p->Init(&Seats().Players[seat], nullptr);
    return p;
}

struct PartyFixture : ::testing::Test {
    void SetUp() override {
        Engine::Get().Reset();
        Time::setTimeScale(1.0f);
        GameObject::Create("Updater")->AddComponent<org::quorvel::framework::Updater>();
        Player::SetSkinFactory([](Player& player, const PlayerData&) {
            GameObject* skin = GameObject::Create("Skin", player.transform());
            skin->AddComponent<Ragdoll>();
            return skin;
        });
    }
    void TearDown() override {
        Player::SetSkinFactory(nullptr);
        Engine::Get().Reset();
        Time::setTimeScale(1.0f);
    }
    static void Run(int frames, float dt = 1.0f / 60.0f) { Engine::Get().RunFrames(frames, dt); }
};

// One headless window for the program: closing a GL context loses a few bytes in the driver, so
// it stays open and the servers only leave the frame loop after each case.
inline void OpenHeadlessWindow(int width, int height) {
    static const bool opened = [=] {
        WindowOptions o;
        o.width = width;
        o.height = height;
        return Window::Open(WindowMode::Headless, o);
    }();
    (void)opened;
}

inline std::vector<std::string> Ids(const std::vector<Player*>& players) {
    std::vector<std::string> out;
    for (auto* p : players) out.push_back(p->Data()->PlayerId);
    return out;
}

}  // namespace party_test
