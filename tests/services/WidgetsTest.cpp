// The effect widgets' numbers: the counter's text and pace, the two-ragdoll camera, the fill bar,
// the parallax share and the distance-attenuated sound.
#include "ServicesFixture.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/input/Input.h"
#include "engine/input/InputServer.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsServer2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "framework/widgets/AnimatedCounter.h"
#include "framework/widgets/DragRigidbody2D.h"
#include "framework/widgets/Cameras2D.h"
#include "framework/widgets/HealthBar.h"
#include "framework/widgets/ParallaxBkg.h"
#include "framework/widgets/ShortLived.h"
#include "framework/widgets/SoundDistance.h"

namespace services_test {

using namespace org::quorvel::framework::widgets;

class WidgetsTest : public ServicesFixture {};

TEST_F(WidgetsTest, CounterReadsAsNumberOrClockAndRunsAtASteadyPace) {
    auto* go = engine::GameObject::Create("Counter");
    auto* text = go->AddComponent<engine::ui::Text>();
    auto* counter = go->AddComponent<AnimatedCounter>();
    // Adding the counter already writes its text; no frame has run yet.
    EXPECT_EQ(text->text(), "0");
    counter->_type = AnimatedCounterType::Time;
    // 75 seconds are one minute and 15 seconds, each padded to two digits.
    counter->SetValue(75);
    EXPECT_EQ(text->text(), "01:15");

    counter->_type = AnimatedCounterType::Int;
    counter->SetValue(100);
    int calls = 0;
    // From 100 to 40 in 2 s is a steady 30 a second. The two strings are put before and after the
    // number.
    counter->SetValue(0.0f, 2.0f, 40.0f, [&] { ++calls; }, "x", "!");
    Frames(30);  // half a second: 15 down
    EXPECT_NEAR(counter->currentValue, 85.0f, 1.0f);
    EXPECT_EQ(calls, 0);
    // Together 130 frames, ten more than the two seconds need, so running past 40 would be seen.
    Frames(100);
    EXPECT_EQ(counter->currentValue, 40.0f) << "never past the target";
    EXPECT_EQ(text->text(), "x40!");
    EXPECT_EQ(calls, 1);
    Frames(30);
    EXPECT_EQ(calls, 1) << "the callback runs once";
}

TEST_F(WidgetsTest, TwoRagdollCameraFramesBothOnAnyScreen) {
    // The bodies are 53 apart. A size of 16.875 is half the height, so the view is 2 x 16.875 x
    // 16/9 = 60 wide and leaves 3.5 on either side.
    EXPECT_FLOAT_EQ(CameraBetween2Ragdolls::SizeFor(-26.5f, 26.5f, 16.0f / 9.0f, 7, 21), 16.875f);
    EXPECT_FLOAT_EQ(CameraBetween2Ragdolls::SizeFor(0, 1, 16.0f / 9.0f, 7, 21), 7.0f) << "never closer than 7";
    EXPECT_FLOAT_EQ(CameraBetween2Ragdolls::SizeFor(-100, 100, 16.0f / 9.0f, 7, 21), 21.0f) << "never farther than 21";

    engine::Screen::SetResolution(1920, 1080);
    auto* camGo = engine::GameObject::Create("Cam");
    camGo->transform()->setPosition({0, 5, -10});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    auto* a = engine::GameObject::Create("A")->transform();
    auto* b = engine::GameObject::Create("B")->transform();
    a->setPosition({-20, 3, 0});
    // From -20 to 33 is again a span of 53, so the size matches the first case above.
    b->setPosition({33, -2, 0});
    auto* follow = camGo->AddComponent<CameraBetween2Ragdolls>();
    follow->ragdoll1 = a;
    follow->ragdoll2 = b;
    Frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 16.875f);
    // The camera moves to the middle in x, (-20 + 33) / 2 = 6.5, and keeps its z. Its y becomes 0,
    // neither its old 5 nor the pair's middle of 0.5.
    EXPECT_EQ(camGo->transform()->position(), engine::Vector3(6.5f, 0, -10));
}

TEST_F(WidgetsTest, HealthBarEasesToItsTargetAndLeavesWhenEmpty) {
    auto* go = engine::GameObject::Create("Bar");
    auto* image = go->AddComponent<engine::ui::Image>();
    auto* bar = go->AddComponent<HealthBar>();
    bar->imageHealth = image;
    Frame();
    bar->RefreshHealthBar(0.5f);
    Frame(0.05f);
    // One step of 0.05 s closes half the gap between 1 and 0.5, which gives 0.75.
    EXPECT_NEAR(image->fillAmount(), 1.0f - 0.5f * 0.5f, 1e-4f);
    Frames(200);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-3f);
    // The Ref reads as null once the object is destroyed, where the plain pointer would dangle.
    engine::Ref<engine::GameObject> kept(go);
    bar->RefreshHealthBar(0.0f);
    // Twenty frames are 0.33 s, before the half second is up; the next twenty reach 0.67 s.
    Frames(20);
    EXPECT_NE(kept.get(), nullptr);
    Frames(20);
    EXPECT_EQ(kept.get(), nullptr) << "gone half a second after emptying";
}

TEST_F(WidgetsTest, ParallaxFollowsTheCameraByItsShare) {
    auto* cam = engine::GameObject::Create("Cam")->transform();
    auto* bg = engine::GameObject::Create("Bkg");
    bg->transform()->setPosition({1, 2, 3});
    auto* p = bg->AddComponent<ParallaxBkg>();
    p->cam = cam;
    // The camera is still at the origin in this frame, so the later move counts from there.
    Frame();
    cam->setPosition({10, 20, 0});
    Frame();
    EXPECT_EQ(bg->transform()->position(), engine::Vector3(1, 2, 3)) << "speed (1, 1) stays put";
    p->parallaxSpeed = {0.5f, 0.0f};
    Frame();
    // Each axis moves by the camera's offset times (1 - speed): 1 + 10 x 0.5 = 6 and 2 + 20 x 1 =
    // 22. The camera did not move in this frame, so the place comes from the whole offset and not
    // from the last step.
    EXPECT_EQ(bg->transform()->position(), engine::Vector3(6, 22, 3));
}

TEST_F(WidgetsTest, DistantSoundsFadeAndStopAtTwentyUnits) {
    EXPECT_FLOAT_EQ(SoundDistance::VolumeAt(25.0f, 1.0f), 0.0f);
    // The volume falls in a straight line to 0 at 20 units: (1 - 5/20) x 0.8 = 0.6. At 25 units
    // the same line would go below zero, so it is held at 0.
    EXPECT_FLOAT_EQ(SoundDistance::VolumeAt(5.0f, 0.8f), 0.75f * 0.8f);
    EXPECT_FLOAT_EQ(SoundDistance::VolumeAt(0.0f, 1.0f), 1.0f);
}

TEST_F(WidgetsTest, ShortLivedEffectsLeaveOnTime) {
    auto* flash = engine::GameObject::Create("Flash");
    flash->AddComponent<MuzzleFlash>();
    auto* plus = engine::GameObject::Create("Plus");
    auto* plusText = plus->AddComponent<engine::ui::Text>();
    auto* coins = plus->AddComponent<PlusCoinsInGame>();
    coins->textCoins = plusText;
    coins->SetVaue(25);
    EXPECT_EQ(plusText->text(), "+25");
    engine::Ref<engine::GameObject> f(flash), p(plus);
    // 0.25 s outlasts the flash but not the coin text, which is gone by 95 frames, about 1.6 s.
    Frames(15);
    EXPECT_EQ(f.get(), nullptr);
    EXPECT_NE(p.get(), nullptr);
    Frames(80);
    EXPECT_EQ(p.get(), nullptr);
}

}  // namespace services_test

namespace services_test {

// The drag grabs only bodies that move under forces, pulls the grabbed one towards the pointer
// and lets go with the button.
TEST_F(WidgetsTest, DragPullsADynamicBodyAndLeavesStaticOnesAlone) {
    using namespace engine;
    InputServer::Install();
    PhysicsServer2D::Install();
    Screen::SetResolution(1000, 1000);
    auto* camGo = GameObject::Create("Cam");
    camGo->transform()->setPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;  // 100 px per unit, the origin at the screen's centre
    auto* drag = camGo->AddComponent<DragRigidbody2D>();

    // Without gravity the crate has no reason to move except the drag's pull. A box of one unit
    // covers 100 x 100 pixels.
    auto body = [](const char* name, Vector2 at, RigidbodyType2D type) {
        auto* go = GameObject::Create(name);
        go->transform()->setPosition({at.x, at.y, 0});
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->setBodyType(type);
        rb->setGravityScale(0.0f);
        go->AddComponent<BoxCollider2D>()->setSize({1, 1});
        return rb;
    };
    // At 100 px per unit, x = -3 lies at pixel 500 - 300 = 200 and the crate's x = 2 at pixel 700,
    // the points pressed below.
    Rigidbody2D* wall = body("Wall", {-3, 0}, RigidbodyType2D::Static);
    Rigidbody2D* crate = body("Crate", {2, 0}, RigidbodyType2D::Dynamic);
    Frames(2);

    struct Case {
        const char* what;
        Vector2 downAt;  // screen pixels
        bool grabs;
    };
    // The dynamic body comes last because its case moves the crate away from where it was placed.
    for (const Case& c : {Case{"a static body", {200, 500}, false}, Case{"empty space", {500, 900}, false},
                          Case{"a dynamic body", {700, 500}, true}}) {
        SCOPED_TRACE(c.what);
        Input::InjectPointerDown(Input::MOUSE_POINTER_ID, c.downAt);
        Frames(2);
        EXPECT_EQ(drag->IsDragging(), c.grabs);
        if (c.grabs) {
            Input::InjectPointerMove(Input::MOUSE_POINTER_ID, {700, 800});  // three units up
            Frames(90);
            // The pointer is at y = 3, and 1.5 s of pulling must bring the crate past two thirds
            // of the way.
            EXPECT_GT(crate->transform()->position().y, 2.0f) << "pulled towards the pointer";
            EXPECT_NEAR(crate->drag(), drag->drag, 1e-6f) << "held bodies swing less";
        }
        // Released in every case, so that a grab cannot carry over into the next one.
        Input::InjectPointerUp(Input::MOUSE_POINTER_ID);
        Frames(2);
        EXPECT_FALSE(drag->IsDragging());
    }
    EXPECT_EQ(wall->transform()->position(), Vector3(-3, 0, 0));
    EXPECT_FLOAT_EQ(crate->drag(), 0.0f) << "its own drag back after the release";
}

}  // namespace services_test
