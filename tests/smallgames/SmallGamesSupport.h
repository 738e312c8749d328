#pragma once
// A match of one of the small games, on the shared match harness: the scene comes from the
// game's line in the scene list, and the match-end report and whole autoplay matches are added.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "minigames/MiniGameModule.h"
#include "engine/physics/Rigidbody.h"
#include "party/Ragdoll.h"
#include "support/MiniGameMatch.h"

namespace smallgames_test {

using namespace engine;

inline MiniGameData Record(const std::string& name) { return MiniGameMatch::ShippedRecord(name); }

inline void (*SceneBuilder(const std::string& sceneName))(Scene&) {
    const MiniGameModule* m = FindMiniGameModule(sceneName);
    return m ? m->buildScene : nullptr;
}

// Whole matches under the sanitizer are slow: fewer of them there.
inline bool SlowBuild() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return std::getenv("CP_SLOW_BUILD") != nullptr;
}

struct Match : MiniGameMatch {
    std::vector<MatchResult> results;
    BaseMiniGame* game = nullptr;

    void SetUp() override {
        MiniGameMatch::SetUp();
        results.clear();
        game = nullptr;
        MatchServices::ReportMatchEnd = [this](const MatchResult& r) { results.push_back(r); };
    }
    void TearDown() override {
        MatchServices::ReportMatchEnd = nullptr;
        MiniGameMatch::TearDown();
    }

    // Loads the game's scene, hands it the record, pairs the blocks; the match is ready to start.
    void LoadMatch(int players, const MiniGameData& record) {
        auto build = SceneBuilder(record.SceneName);
        ASSERT_NE(build, nullptr) << record.SceneName;
        game = Open<BaseMiniGame>(record.SceneName.c_str(), build, players, record);
        ASSERT_NE(game, nullptr);
    }
    void StartMatch(int players, const MiniGameData& record) {
        LoadMatch(players, record);
        if (HasFatalFailure()) return;
        game->StartGame();
    }

    // A press and its release.
    void Tap(int seat) const {
        Block(seat)->OnDown.Invoke();
        Block(seat)->OnUp.Invoke();
    }
    // The body of seat i, finished or not.
    Player* Body(int i) const { return AnyPlayer(i); }
    std::vector<Player*> Bodies() const {
        std::vector<Player*> out;
        for (int i = 0; i < 4; ++i)
            if (Player* p = AnyPlayer(i)) out.push_back(p);
        return out;
    }
    static void Place(Player* p, Vector3 at) {
        if (auto* rb = p->GetComponent<Rigidbody>()) {
            rb->setPosition(at);
            rb->setVelocity(Vector3::zero());
        }
        p->transform()->setPosition(at);
    }
    float PlayUntilEnd(float limitSeconds) { return RunToEnd(limitSeconds); }

    // One whole autoplay match; checks it ended once with every seat placed once.
    float PlayAutoplayMatch(const MiniGameData& record, int players, unsigned seed) {
        Random::InitState(seed);
        Autoplay::enabled = true;
        StartMatch(players, record);
        if (HasFatalFailure()) return -1.0f;
        const float seconds = RunToEnd(150.0f);
        EXPECT_TRUE(Checker().IsEndGame());
        EXPECT_EQ(endMenus.size(), 1u);
        const auto places = Places();
        EXPECT_EQ(static_cast<int>(places.size()), players);
        const std::set<std::string> unique(places.begin(), places.end());
        EXPECT_EQ(static_cast<int>(unique.size()), players);
        return seconds;
    }

    // Autoplay matches of every seat count for a few seeds (one under the sanitizer); a
    // four-seat match lasts 20 to 120 s; `check` looks at each finished match.
    void PlayAutoplaySeries(const MiniGameData& record, std::vector<int> seatCounts, std::vector<unsigned> seeds,
                            const std::function<void(int players, float seconds)>& check = {}) {
        if (SlowBuild()) seeds = {3};
        for (int players : seatCounts)
            for (unsigned seed : seeds) {
                SCOPED_TRACE(record.Name + ", " + std::to_string(players) + " players, seed " + std::to_string(seed));
                SetUp();
                const float seconds = PlayAutoplayMatch(record, players, seed);
                if (players == 4) {
                    EXPECT_GE(seconds, 20.0f);
                    EXPECT_LE(seconds, 120.0f);
                }
                if (check) check(players, seconds);
                if (std::getenv("CP_SMALL_VERBOSE")) std::printf("%s %d seed %u: %.1f s\n", record.Name.c_str(), players, seed, seconds);
                TearDown();
            }
    }
};

}  // namespace smallgames_test
