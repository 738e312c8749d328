#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "minigames/knife/Target.h"

using namespace engine;
using MiniGame::KnifesHit::Target;

namespace {

struct TargetTest : ::testing::Test {
    void SetUp() override {
        Engine::Get().Reset();
        Time::setTimeScale(1.0f);
    }
    void TearDown() override { Engine::Get().Reset(); }

    static Target* MakeTarget(float speed) {
        auto* t = GameObject::Create("Target")->AddComponent<Target>();
        t->_rotateSpeed = speed;
        return t;
    }
    // Speed after each of `frames` frames of 1/60 s.
    static std::vector<float> Speeds(Target* t, int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Engine::Get().RunFrames(1, 1.0f / 60.0f);
            out.push_back(t->RotateSpeed());
        }
        return out;
    }
};

TEST_F(TargetTest, ASlowTargetSpeedsUpAndAFastOneSlowsDownAfterThreeToFiveSeconds) {
    struct Case {
        float start;
        int low, high;  // band of the new whole speed, both included
    } cases[] = {{50, 130, 199}, {120, 130, 199}, {150, 80, 109}, {199, 80, 109}};
    for (const auto& c : cases) {
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "start " << c.start << " seed " << seed);
            SetUp();
            Random::InitState(seed);
            Target* t = MakeTarget(c.start);
            const auto speeds = Speeds(t, 7 * 60);
            EXPECT_EQ(speeds[2 * 60 + 58], c.start) << "unchanged for three seconds";
            int firstChange = -1;
            for (int i = 0; i < static_cast<int>(speeds.size()) && firstChange < 0; ++i)
                if (speeds[i] != c.start) firstChange = i;
            ASSERT_GE(firstChange, 0);
            const float changeAt = static_cast<float>(firstChange + 1) / 60.0f;
            EXPECT_GE(changeAt, 2.99f);
            EXPECT_LE(changeAt, 5.05f);
            // A whole number of seconds after the start (the blend's first frame applies the old value).
            EXPECT_NEAR(changeAt, std::round(changeAt), 0.07f);
            // One second later it holds a whole speed of the other band.
            const float settled = speeds[static_cast<std::size_t>(firstChange + 65)];
            EXPECT_EQ(settled, std::round(settled));
            EXPECT_GE(settled, static_cast<float>(c.low));
            EXPECT_LE(settled, static_cast<float>(c.high));
            // The blend moves steadily one way.
            for (int i = firstChange; i < firstChange + 55; ++i)
                EXPECT_EQ(speeds[i + 1] > speeds[i], settled > c.start) << "frame " << i;
            TearDown();
        }
    }
}

TEST_F(TargetTest, TheSpinAlternatesBandsAndNeverStopsOrTurnsBack) {
    Random::InitState(99);
    Target* t = MakeTarget(100);
    float prevAngle = 0;
    bool fast = false;
    int bandChanges = 0;
    float minSpeed = 1e9f;
    for (int i = 0; i < 60 * 60; ++i) {
        Engine::Get().RunFrames(1, 1.0f / 60.0f);
        const float s = t->RotateSpeed();
        minSpeed = std::min(minSpeed, s);
        if ((s > 120.0f) != fast) {
            fast = !fast;
            ++bandChanges;
        }
        // Turned forward this frame by speed * dt (mod one turn).
        const float angle = t->transform()->localEulerAngles().y;
        float step = angle - prevAngle;
        if (step < 0) step += 360.0f;
        if (i > 0) {
            EXPECT_NEAR(step, s / 60.0f, 0.05f) << "frame " << i;
        }
        prevAngle = angle;
    }
    EXPECT_GE(minSpeed, 80.0f);
    // A change every 4 to 6 s (3 to 5 s of waiting plus the 1 s blend): 10 to 15 in a minute.
    EXPECT_GE(bandChanges, 10);
    EXPECT_LE(bandChanges, 15);
}

TEST_F(TargetTest, ThePausedTargetStandsStill) {
    Random::InitState(3);
    Target* t = MakeTarget(150);
    Engine::Get().RunFrames(30, 1.0f / 60.0f);
    const float angle = t->transform()->localEulerAngles().y;
    Time::setTimeScale(0.0f);
    Engine::Get().RunFrames(600, 1.0f / 60.0f);
    EXPECT_EQ(t->transform()->localEulerAngles().y, angle);
    EXPECT_EQ(t->RotateSpeed(), 150.0f) << "no speed change while paused";
}

}  // namespace
