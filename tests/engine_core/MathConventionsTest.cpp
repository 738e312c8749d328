/*
 * Pins down the conventions that code built on the engine's maths, random and callback types
 * relies on: handedness, angle ranges, matrix depth, colour formats, range bounds and event order.
 * The tests share no state except the global random generator, which is seeded before its draws.
 * Vector results go through a tolerant comparison, while colours and callbacks are compared with
 * their own equality.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

using namespace engine;

namespace {

// Compares per axis within 1e-4, since rotations through sines and cosines rarely give exact zeros
// and ones. The label tells which table row failed.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(MathConventions, LeftHandedYUpRotations) {
    struct Case {
        const char* what;
        Quaternion q;
        Vector3 in, out;
    } cases[] = {
        {"yaw +90 turns forward to right", Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
        {"pitch +90 turns forward to down", Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
        {"roll +90 turns right to up", Quaternion::Euler(0, 0, 90), Vector3::right(), Vector3::up()},
        {"angle-axis matches Euler", Quaternion::AngleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
        {"look rotation faces its forward", Quaternion::LookRotation({1, 0, 0}), Vector3::forward(), Vector3::right()},
    };
    for (const auto& c : cases) ExpectNear(c.q * c.in, c.out, c.what);
    // Cross product of right and up is forward in a left-handed frame read this way.
    ExpectNear(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right(), "cross");
}

// Angles are not compared with the input, because several triples describe the same rotation. The
// rotation rebuilt from them must match instead, and each angle must lie in the range from 0 up to
// but not including 360.
TEST(MathConventions, EulerRoundTripsInZeroTo360) {
    struct Case { Vector3 euler; } cases[] = {{{10, 20, 30}}, {{-30, 200, 5}}, {{0, 270, 0}}, {{45, 0, -90}}};
    for (const auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.euler).eulerAngles();
        EXPECT_TRUE(Quaternion::Euler(e) == Quaternion::Euler(c.euler));
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
    ExpectNear(Quaternion::Euler(-30, 0, 0).eulerAngles(), {330, 0, 0}, "negative wraps");
}

TEST(MathConventions, MatrixInverseAndTransformPoint) {
    // Uneven scale, rotation and offset together, so an inverse that only transposes the rotation
    // would fail.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 50, 80), {2, 3, 4});
    Vector3 p{0.5f, -1.0f, 2.0f};
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, "inverse");
    // Perspective: a point on the near plane maps to depth -1.
    Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    // The projection looks along negative z, hence -0.3 for a near distance of 0.3. MultiplyPoint
    // divides by w: -0.3 / 0.3 = -1.
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, -0.3f}).z, -1.0f, 1e-4f);
}

TEST(MathConventions, ColourHexAndHsv) {
    // FF, 5A and 4E are 255, 90 and 78; a missing alpha means opaque. The next line shows that the
    // hash sign is optional and lower case accepted, with 80 read as alpha 128.
    EXPECT_EQ(Color::FromHex("#FF5A4E").value(), Color32(255, 90, 78, 255).ToColor());
    EXPECT_EQ(Color::FromHex("3fa2ff80")->a, 128 / 255.0f);
    // Five digits or a letter outside the hex range give an empty result, not a partly read
    // colour.
    EXPECT_FALSE(Color::FromHex("#12345"));
    EXPECT_FALSE(Color::FromHex("#GG0000"));
    float h, s, v;
    Color::RGBToHSV({1, 0.5f, 0}, h, s, v);
    EXPECT_EQ(Color::HSVToRGB(h, s, v), Color(1, 0.5f, 0));
    // 0.2 * 255 = 51, which is 33 in hex; 0.4 gives 66 and 0.6 gives 99.
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 1).ToHexRGBA(), "336699FF");
}

TEST(MathConventions, RandomBounds) {
    // A fixed seed keeps the run repeatable. Whole-number ranges leave out the upper bound, so 2
    // is the highest draw from (0, 3), while float ranges may include it.
    Random::InitState(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 10000; ++i) {
        int r = Random::Range(0, 3);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        sawLow |= r == 0;
        sawHigh |= r == 2;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty or reversed range returns its first argument instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    Random::InitState(7);
    int a = Random::Range(0, 1000000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(MathConventions, CallbacksCompareByReceiverAndOperation) {
    struct R {
        void A() {}
        void B() {}
    } r1, r2;
    EXPECT_EQ(Action(&r1, &R::A), Action(&r1, &R::A));
    EXPECT_NE(Action(&r1, &R::A), Action(&r1, &R::B));
    EXPECT_NE(Action(&r1, &R::A), Action(&r2, &R::A));
    // A lambda has no receiver and method to compare, so equality follows copies: one wrapped
    // separately is different even with the same body. Keep the callback if it must be removed
    // later.
    Action lambda([] {});
    Action copy = lambda;
    EXPECT_EQ(lambda, copy);
    EXPECT_NE(lambda, Action([] {}));
}

TEST(MathConventions, EventsRaiseInOrderOverASnapshot) {
    Event<int> ev;
    std::vector<int> seen;
    // Held in a variable because removal needs an equal callback. The first raise logs 1 and 10,
    // although the first listener has already removed this one; the second raise logs just 2.
    Callback<void(int)> second([&](int v) { seen.push_back(v * 10); });
    ev += [&](int v) {
        seen.push_back(v);
        ev -= second;  // removal during a raise takes effect from the next raise
    };
    ev += second;
    ev.Invoke(1);
    ev.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
    Event<> empty;
    empty.Invoke();  // no listeners: nothing happens
}

}  // namespace
