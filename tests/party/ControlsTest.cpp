/*
 * Checks the touch controls of a seat, from single widgets up to the block that joins them.
 * Pointer events are made by hand and passed straight to the widgets' handlers, and the tests
 * record what comes out through the OnDown, OnUp and OnChangeDirection callbacks. The lives row is
 * tested alone and then inside a block, where a shared match record drives the displays. Widgets
 * get their fields right after creation; those that measure or subscribe on their first frame also
 * need one Run before they are used.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "PartyTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserDataController.h"
#include "party/GameplayPlayerData.h"
#include "party/controls/Joystick.h"
#include "party/controls/LivesView.h"
#include "party/controls/UserControl.h"

using namespace party_test;
using engine::ui::RectTransform;

namespace {

// Sets just the finger's id and its place on the screen; the other fields keep their defaults.
PointerEventData Pointer(int id, Vector2 pos) {
    PointerEventData e;
    e.pointerId = id;
    e.position = pos;
    return e;
}

// Holds one joystick and records what it reports. The lists and counters belong to the fixture, so
// a test that builds several sticks has to clear what it compares.
struct JoystickTest : PartyFixture {
    Joystick* stick = nullptr;
    Transform* knob = nullptr;
    std::vector<Vector2> dirs;
    int downs = 0, ups = 0;
    const Vector2 centre{500, 300};

    // The size of 300 gives a radius of 150. The knob is assigned before the frame is run, so the
    // stick is complete when it takes its measurements.
    void Build(float rotationZ) {
        GameObject* go = GameObject::Create<RectTransform>("Joystick");
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->setSizeDelta({300, 300});
        rt->setPosition({centre.x, centre.y, 0});
        rt->setEulerAngles({0, 0, rotationZ});
        stick = go->AddComponent<Joystick>();
        knob = GameObject::Create<RectTransform>("Knob", rt)->transform();
        stick->_centerRt = knob;
        stick->OnChangeDirection.Add([this](Vector2 d) { dirs.push_back(d); });
        stick->OnDown.Add([this] { ++downs; });
        stick->OnUp.Add([this] { ++ups; });
        Run(1);  // measures the radius
    }
};

// The direction is the screen offset divided by 50, a third of the radius, with each axis cut to
// the range -1 to 1 by itself. So (20, -20) gives (0.4, -0.4), while (60, 60) gives 1.2 on both
// axes and ends at (1, 1), longer than 1. The knob goes by other rules: it is limited by its
// distance from the centre, so (450, 0) stops at 150 and (60, 60), about 85 away, stays where it
// is.
TEST_F(JoystickTest, DirectionIsInScreenOrientationSaturatesAtAThirdAndClamps) {
    struct Case {
        const char* name;
        float rotationZ;
        Vector2 offset;  // from the centre, in screen pixels
        Vector2 direction;
        // The screen offset with the stick's rotation undone. At 90 degrees a pull of (60, 0)
        // becomes (0, -60) for the knob, while the reported direction stays (1, 0).
        Vector2 knob;    // in the joystick's own orientation
    } cases[] = {
        {"centre: no direction", 0, {0, 0}, {0, 0}, {0, 0}},
        {"a sixth of the radius: half deflection", 0, {25, 0}, {0.5f, 0}, {25, 0}},
        {"a third of the radius right: full right", 0, {50, 0}, {1, 0}, {50, 0}},
        {"beyond the rim: knob stays on the rim", 0, {450, 0}, {1, 0}, {150, 0}},
        {"small diagonal is proportional", 0, {20, -20}, {0.4f, -0.4f}, {20, -20}},
        {"large diagonal reaches (1, 1)", 0, {60, 60}, {1, 1}, {60, 60}},
        {"far seat turned 180: its up is the screen's down", 180, {0, -60}, {0, -1}, {0, 60}},
        {"side seat turned 90", 90, {60, 0}, {1, 0}, {0, -60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The list outlives the case, and the check below expects exactly one entry.
        dirs.clear();
        Build(c.rotationZ);
        ASSERT_FLOAT_EQ(stick->Radius(), 150.0f);
        auto e = Pointer(1, centre + c.offset);
        stick->OnPointerDown(e);
        // A touch reports a direction at once, with no drag needed, and does so even at the dead
        // centre, where it is (0, 0).
        ASSERT_EQ(dirs.size(), 1u);
        EXPECT_NEAR(dirs[0].x, c.direction.x, 1e-4f);
        EXPECT_NEAR(dirs[0].y, c.direction.y, 1e-4f);
        EXPECT_NEAR(knob->localPosition().x, c.knob.x, 1e-3f);
        EXPECT_NEAR(knob->localPosition().y, c.knob.y, 1e-3f);
        TearDown();
    }
}

// The first finger down owns the stick until it lifts. Pressing, dragging and lifting another one
// must change nothing: no events, no new direction, and the owner's id stays.
TEST_F(JoystickTest, ASecondFingerIsIgnoredUntilTheFirstLifts) {
    Build(0);
    auto first = Pointer(1, centre + Vector2(50, 0));
    auto second = Pointer(2, centre + Vector2(-50, 0));
    stick->OnPointerDown(first);
    stick->OnPointerDown(second);
    stick->OnDrag(second);
    stick->OnPointerUp(second);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    ASSERT_EQ(dirs.size(), 1u);
    EXPECT_EQ(stick->TouchPointerId(), 1);

    // The same event object is moved and sent again, as a real drag keeps its pointer id. An
    // offset of 50 upwards is exactly full deflection.
    first.position = centre + Vector2(0, 50);
    stick->OnDrag(first);
    ASSERT_EQ(dirs.size(), 2u);
    EXPECT_EQ(dirs[1], Vector2(0, 1));

    stick->OnPointerUp(first);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(dirs.back(), Vector2(0, 0)) << "release reports no direction";
    EXPECT_EQ(knob->localPosition(), Vector3(0, 0, 0)) << "and centres the knob";
    // A lift and the end of a drag can both arrive for one gesture, so whichever comes second must
    // not report another release.
    stick->OnEndDrag(first);  // after the lift: nothing more
    EXPECT_EQ(ups, 1);

    // The same finger that was ignored before is taken now that the stick is free. Its place was
    // never changed, so -50 / 50 gives -1.
    stick->OnPointerDown(second);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(dirs.back(), Vector2(-1, 0));
}

TEST_F(PartyFixture, TouchEndIsReportedOnLiftOrOnEndOfDragAsAuthored) {
    struct Case {
        TouchType type;
        // Running totals, not counts per step: 1 and 1 means that the end of the drag added
        // nothing to the lift.
        int upsAfterLift, upsAfterEndDrag;
    } cases[] = {{TouchType::POINTER_UP, 1, 1}, {TouchType::END_DRAG, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SetUp();
        auto* button = GameObject::Create<RectTransform>("Tap")->AddComponent<TapButton>();
        button->_touchType = c.type;
        int downs = 0, ups = 0;
        button->OnDown.Add([&] { ++downs; });
        button->OnUp.Add([&] { ++ups; });
        auto e = Pointer(3, {10, 10});
        button->OnPointerDown(e);
        button->OnBeginDrag(e);
        button->OnPointerUp(e);
        EXPECT_EQ(ups, c.upsAfterLift);
        // The finger is given up on lifting in both modes. With END_DRAG the release is still to
        // be reported at that moment, so it cannot depend on the id being held until then.
        EXPECT_EQ(button->TouchPointerId(), TouchBehaviour::INVALID_POINTER_ID);
        button->OnEndDrag(e);
        EXPECT_EQ(ups, c.upsAfterEndDrag);
        EXPECT_EQ(downs, 1);
        TearDown();
    }
}

LivesView* MakeLivesRow() {
    auto* row = GameObject::Create<RectTransform>("Lives")->AddComponent<LivesView>();
    // The row builds its icons through this small factory, which has to put a LiveView on the
    // object it returns.
    row->_liveViewPrefab = Prefab("Life", [](Transform* parent) {
        GameObject* go = GameObject::Create<RectTransform>("Life", parent);
        go->AddComponent<LiveView>();
        return go;
    });
    return row;
}

std::vector<bool> Icons(const LivesView* row) {
    std::vector<bool> out;
    for (auto* v : row->Views()) out.push_back(v->IsEnabled());
    return out;
}

// Icons below the count are on and those from it upwards are off. With the middle icon put out by
// hand, a count of 3 is no change and leaves it dark; 1 switches off index 2 as well; 2 lights
// index 1 again, which shows that a new count also sets the icons it keeps.
TEST_F(PartyFixture, LivesRowSwitchesIconsOffFromTheEnd) {
    LivesView* row = MakeLivesRow();
    row->Init(3);
    EXPECT_EQ(Icons(row), (std::vector<bool>{true, true, true}));
    row->Views()[1]->SetEnabled(false);  // marks whether the next call touches the icons
    row->SetCountLives(3);
    EXPECT_EQ(Icons(row), (std::vector<bool>{true, false, true})) << "same count: nothing happens";
    row->SetCountLives(1);
    EXPECT_EQ(Icons(row), (std::vector<bool>{true, false, false}));
    row->SetCountLives(2);
    EXPECT_EQ(Icons(row), (std::vector<bool>{true, true, false}));
}

// Builds a block by hand with the four widgets it refers to and collects the errors it logs. The
// seat is "player2", so expected colours come from index 1 of the seat list.
struct SeatBlockTest : PartyFixture {
    std::filesystem::path dir;
    std::string savedPath;
    ResourcesConfigData config;
    std::vector<std::string> errors;
    Callback<void(std::string_view, std::string_view, LogKind)> hook;
    UserControl* block = nullptr;

    void SetUp() override {
        PartyFixture::SetUp();
        dir = std::filesystem::temp_directory_path() / ("cp_party_block_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        savedPath = Application::persistentDataPath();
        Application::setPersistentDataPath(dir.string());
        UserDataController::ResetInstance();
        UserDataController::Instance().Init(nullptr, &Seats(), &config);
        // The removal has to happen before hook is assigned again, because the old callback is
        // what the log event knows.
        Application::logMessageReceived.Remove(hook);  // cases re-run SetUp without TearDown
        hook = [this](std::string_view text, std::string_view, LogKind kind) {
            if (kind == LogKind::Error) errors.emplace_back(text);
        };
        Application::logMessageReceived.Add(hook);

        GameObject* go = GameObject::Create<RectTransform>("Block");
        block = go->AddComponent<UserControl>();
        block->_playerId = "player2";
        block->_joystick = GameObject::Create<RectTransform>("Joystick", go->transform())->AddComponent<Joystick>();
        block->_tapButton = GameObject::Create<RectTransform>("Tap", go->transform())->AddComponent<TapButton>();
        // The row is created without a parent and moved under the block on the next line, so that
        // it shows and hides with it.
        block->_livesView = MakeLivesRow();
        block->_livesView->transform()->SetParent(go->transform());
        block->_scoreBigText = GameObject::Create<RectTransform>("Score", go->transform())->AddComponent<engine::ui::Text>();
    }
    void TearDown() override {
        // The callback writes into this fixture, so it is taken off before the rest is torn down.
        Application::logMessageReceived.Remove(hook);
        PartyFixture::TearDown();
        UserDataController::ResetInstance();
        Application::setPersistentDataPath(savedPath);
        std::filesystem::remove_all(dir);
    }
};

TEST_F(SeatBlockTest, InitShowsTheWidgetAndDisplaysTheMatchUses) {
    struct Case {
        const char* name;
        UserControlType type;
        std::vector<GameEndChecker> elements;
        bool joystick, tap, lives, score;
        const char* error;
    } cases[] = {
        {"joystick with lives", UserControlType::JOYSTICK, {GameEndChecker::LIVES}, true, false, true, false, nullptr},
        {"tap with score and timer", UserControlType::TAP_BUTTON, {GameEndChecker::SCORE, GameEndChecker::TIMER}, false, true,
         false, true, nullptr},
        {"unknown type: no widget", UserControlType::UNKNOWN, {}, false, false, false, false,
         "Unknown user control type = UNKNOWN"},
    };
    // The error list is not cleared between cases, and the ones that expect none check that it is
    // empty, so a case that logs has to stay last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MiniGameData g;
        g.ElementsForUI = c.elements;
        g.Lives = 3;
        g.Score = 7;
        auto record = std::make_shared<GameplayPlayerData>(g);
        block->Init(c.type, record, g);
        EXPECT_EQ(block->_joystick->gameObject()->activeSelf(), c.joystick);
        EXPECT_EQ(block->_tapButton->gameObject()->activeSelf(), c.tap);
        EXPECT_EQ(block->_livesView->gameObject()->activeSelf(), c.lives);
        EXPECT_EQ(block->_scoreBigText->gameObject()->activeSelf(), c.score);
        EXPECT_EQ(block->_scoreBigText->color(), Seats().Players[1].Color) << "score text in the seat colour";
        if (c.lives) {
            EXPECT_EQ(block->_livesView->Views().size(), 3u);
        }
        // Score and lives follow the record with no frame in between: 7 plus 2 must read "9" right
        // after the call, and 3 lives less one leave the third icon off.
        if (c.score) {
            EXPECT_EQ(block->_scoreBigText->text(), "7");
            record->IncScore(2);
            EXPECT_EQ(block->_scoreBigText->text(), "9");
        }
        if (c.lives) {
            record->DecreaseLive();
            EXPECT_EQ(Icons(block->_livesView), (std::vector<bool>{true, true, false}));
        }
        EXPECT_EQ(errors.empty(), c.error == nullptr);
        if (c.error) {
            // rfind with position 0 can match only at the very start, so this is a prefix test and
            // the message may go on after it.
            EXPECT_EQ(errors.front().rfind(c.error, 0), 0u) << errors.front();
        }
        TearDown();
    }
}

// No seat has the id "player9". The block must say so and still show its joystick, so a wrong id
// costs the seat its data but not its controls.
TEST_F(SeatBlockTest, MissingSeatDataIsReported) {
    block->_playerId = "player9";
    MiniGameData g;
    block->Init(UserControlType::JOYSTICK, std::make_shared<GameplayPlayerData>(g), g);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().rfind("playerData is null for id = player9", 0), 0u) << errors.front();
    EXPECT_TRUE(block->_joystick->gameObject()->activeSelf());
}

// The widgets' own events are fired directly, without Init. Joystick and tap button are both
// passed on, in the order fired and with the value intact; to_string writes six decimals, hence
// "0.500000".
TEST_F(SeatBlockTest, WidgetsAreForwardedUnchanged) {
    Run(1);  // subscribes on its first frame
    std::vector<std::string> got;
    block->OnDown.Add([&] { got.push_back("down"); });
    block->OnUp.Add([&] { got.push_back("up"); });
    block->OnChangeDirection.Add([&](Vector2 d) { got.push_back("dir " + std::to_string(d.x)); });
    block->_joystick->OnChangeDirection.Invoke({0.5f, 0});
    block->_joystick->OnDown.Invoke();
    block->_tapButton->OnUp.Invoke();
    EXPECT_EQ(got, (std::vector<std::string>{"dir 0.500000", "down", "up"}));
}

TEST_F(SeatBlockTest, DestroyedTogetherWithItsWidgets) {
    // Children go first: the block's own teardown must not reach into the freed widgets.
    Run(1);
    // The frame before this lets the block subscribe to its widgets, so there is something to
    // undo. The frame after it carries out the destruction before the components are counted.
    Object::Destroy(block->gameObject());
    Run(1);
    EXPECT_EQ(Engine::Get().liveComponentCount(), 1u) << "only the updater is left";
}

}  // namespace
